// One square cell of the dungeon: views of the shared meshes placed on it, its props, its messages and its links.
#include "game/Tile.h"

#include "game/Placement.h"

#include <cstdio>
#include <cstdlib>
#include <glm/ext/matrix_transform.hpp>

namespace game {

using namespace placement;

namespace {

// Half the tile's side: where its walls stand.
constexpr float halfSide = Tile::spacing * 0.5f;

}

// The products apply from right to left: modelOrientation turns a mesh about X first, then about
// Y.
Tile::Tile(int32_t cellColumn, int32_t cellRow)
    : column(cellColumn),
      row(cellRow),
      modelScale(propScale()),
      modelOrientation(rotation(180.0f, axisY) * rotation(90.0f, axisX)),
      pillarFlip(rotation(180.0f, axisZ))
{
}

void Tile::addFloor(const Mesh& mesh)
{
    addInstance(mesh, at(0.0f, 0.0f, 0.0f));
}

void Tile::addCeiling(const Mesh& mesh)
{
    addInstance(mesh, at(0.0f, 0.0f, 0.0f));
}

// The bit and the meshes are set together because StepRule and SeenTiles read only the bit:
// without it the wall would be drawn but could be walked and seen through. Each of the four wall
// methods puts its pillar on a different corner, here (+halfSide, -halfSide) in x and z, so a tile
// with all four walls has one pillar on each corner.
void Tile::addWallMinusZ(const Mesh& wall, const Mesh& pillar)
{
    walls |= sideMinusZ;
    addInstance(wall, at(0.0f, 0.0f, -halfSide) * modelOrientation * modelScale);
    addInstance(pillar, at(halfSide, pillarTop, -halfSide) * pillarFlip * modelOrientation * modelScale);
}

void Tile::addWallPlusZ(const Mesh& wall, const Mesh& pillar)
{
    walls |= sidePlusZ;
    // The wall turns about its own origin before it is moved to the edge; with the two swapped,
    // the turn would swing it away from its place.
    addInstance(wall, at(0.0f, 0.0f, halfSide) * rotation(180.0f, axisY) * modelOrientation * modelScale);
    addInstance(pillar, at(-halfSide, pillarTop, halfSide) * pillarFlip * modelOrientation * modelScale);
}

void Tile::addWallPlusX(const Mesh& wall, const Mesh& pillar)
{
    walls |= sidePlusX;
    addInstance(wall, at(halfSide, 0.0f, 0.0f) * rotation(-90.0f, axisY) * modelOrientation * modelScale);
    addInstance(pillar, at(halfSide, pillarTop, halfSide) * pillarFlip * modelOrientation * modelScale);
}

void Tile::addWallMinusX(const Mesh& wall, const Mesh& pillar)
{
    walls |= sideMinusX;
    addInstance(wall, at(-halfSide, 0.0f, 0.0f) * rotation(90.0f, axisY) * modelOrientation * modelScale);
    addInstance(pillar, at(-halfSide, pillarTop, -halfSide) * pillarFlip * modelOrientation * modelScale);
}

// The local matrix works in the tile's frame, from the middle of its floor. Props do not count
// towards maxInstances, and adding one leaves gates and filled as they are. Each has its own
// allocation, so its address holds while the list grows.
void Tile::addProp(const Mesh& mesh, glm::mat4 local)
{
    auto prop = std::make_unique<Mesh>(mesh);
    prop->modelMatrix = at(0.0f, 0.0f, 0.0f) * local;
    props.push_back(std::move(prop));
}

// Keeps the pointer, not a copy, so the list must live as long as the tile uses it.
void Tile::addMessageList(MessageList* list)
{
    messageLists.push_back(list);
}

// A floor or ceiling takes one place and a wall takes two with its pillar, so a tile with both and
// four walls needs 2 + 4 * 2 = 10.
void Tile::addInstance(const Mesh& mesh, const glm::mat4& modelMatrix)
{
    // The renderer points into the fixed array, so it cannot grow: a tile that needs more is a fault of the level.
    if (instanceCount >= maxInstances) {
        std::fprintf(stderr, "Tile (%d, %d) is full: a tile holds at most %d instances\n", column, row, maxInstances);
        std::abort();
    }
    Mesh& instance = instances[instanceCount];
    // The matrix is set after the copy, which would otherwise overwrite it with the shared mesh's
    // own.
    instance = mesh;
    instance.modelMatrix = modelMatrix;
    ++instanceCount;
}

// Cell (0, 0) is centred on the world's origin, and cell (2, -1) on x = 2 * spacing, z = -spacing.
// The height is not shifted.
glm::mat4 Tile::at(float x, float y, float z) const
{
    const float centreX = spacing * static_cast<float>(column);
    const float centreZ = spacing * static_cast<float>(row);
    return glm::translate(glm::mat4(1.0f), glm::vec3(centreX + x, y, centreZ + z));
}

// Relies on the links being sorted: nextRow leads to the first tile of a higher row, next to
// higher columns. Out of order, a tile that exists could be passed over. A null first finds
// nothing.
Tile* findTile(Tile* first, int32_t column, int32_t row)
{
    Tile* tile = first;
    while (tile != nullptr && tile->row < row)
        tile = tile->nextRow;
    while (tile != nullptr && tile->column < column)
        tile = tile->next;
    // Both are checked because the loops stop at the first tile not below the target: if row 2 has
    // no tiles, the search for it may stop in row 3.
    if (tile != nullptr && tile->column == column && tile->row == row)
        return tile;
    return nullptr;
}

}
