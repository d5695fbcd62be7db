// Placing shared meshes on a tile: the fixed corrections, the wall and pillar placement, props and the instance limit.
#include "assets/MeshGeometry.h"
#include "assets/Texture.h"
#include "game/MessageList.h"
#include "game/Tile.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <gtest/gtest.h>

namespace {

// Places fake meshes on tiles at chosen cells and checks the copies and matrices the tiles keep.
// fakeMesh makes a source with recognisable pointers and matrices, a tile method takes it, then
// expectCopyOf compares what must be carried over and expectPlacement splits the new model matrix
// into position, axes and scale. Expected positions follow from cell centres 3 units apart: tile
// (5, 4) is centred on (15, 0, 12), with its sides 1.5 away. Floors, ceilings, walls and pillars
// share a counted array of 10, while props go to a list of their own.
constexpr float tolerance = 1e-5f;

void expectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// glm stores matrices by column, so m[3] is the fourth column, whose first three values are the
// translation.
glm::vec3 translationOf(const glm::mat4& m)
{
    return glm::vec3(m[3]);
}

// Where the model's own x, y and z axes point in the world.
struct Axes {
    glm::vec3 x, y, z;
};

// Each of the first three columns is where a model axis lands, stretched by the scale: with x
// turned to -X and scale 0.01, m[0] must be (-0.01, 0, 0). The last row is compared exactly, since
// an affine matrix keeps it at 0, 0, 0, 1.
void expectPlacement(const glm::mat4& m, const glm::vec3& position, const Axes& axes, float scale)
{
    expectNear(translationOf(m), position, "position");
    expectNear(glm::vec3(m[0]), axes.x * scale, "model x axis");
    expectNear(glm::vec3(m[1]), axes.y * scale, "model y axis");
    expectNear(glm::vec3(m[2]), axes.z * scale, "model z axis");
    EXPECT_EQ(glm::row(m, 3), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

Texture materials[8];
// Geometry that holds nothing on the GPU: the views only point at it.
MeshGeometry geometries[8];

// A mesh that views geometry without any GL: copies must carry all of it.
Mesh fakeMesh(int id)
{
    Mesh mesh;
    // The id picks both pointers: 30 gives geometry 3 and material 6, 40 gives geometry 4 and
    // material 0. Meshes used in the same test must differ here, or a mix-up between them would
    // pass.
    mesh.geometry = &geometries[(id / 10) % 8];
    mesh.material = &materials[id % 8];
    // A placement that multiplied onto this matrix instead of replacing it would land 100 units
    // off.
    mesh.modelMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(100.0f, 100.0f, 100.0f));
    mesh.uvMatrix = glm::scale(glm::mat4(1.0f), glm::vec3(2.0f, 3.0f, 1.0f));
    return mesh;
}

// The model matrix is left out, because the tile puts its own placement there.
void expectCopyOf(const Mesh& copy, const Mesh& source)
{
    EXPECT_EQ(copy.geometry, source.geometry);
    EXPECT_EQ(copy.material, source.material);
    EXPECT_EQ(copy.uvMatrix, source.uvMatrix);
}

const glm::vec3 plusX(1, 0, 0), minusX(-1, 0, 0), plusY(0, 1, 0), minusY(0, -1, 0), plusZ(0, 0, 1), minusZ(0, 0, -1);

// The wall and pillar models stand with their height along their own -z, 100 model units to the world unit.
const Axes pillarAxes{plusX, minusZ, plusY};

}

TEST(TileTest, NewTileHasTheFixedCorrectionsAndNothingElse)
{
    game::Tile tile(4, 7);
    EXPECT_EQ(tile.column, 4);
    EXPECT_EQ(tile.row, 7);
    EXPECT_EQ(tile.instanceCount, 0);
    expectPlacement(tile.modelScale, glm::vec3(0.0f), Axes{plusX, plusY, plusZ}, 0.01f);
    // A half turn about +Y after a quarter turn about +X.
    expectPlacement(tile.modelOrientation, glm::vec3(0.0f), Axes{minusX, minusZ, minusY}, 1.0f);
    // A half turn about Z. Applied after modelOrientation it gives pillarAxes: x goes to -X and
    // then to +X, z to -Y and then to +Y, and y stays at -Z.
    expectPlacement(tile.pillarFlip, glm::vec3(0.0f), Axes{minusX, minusY, plusZ}, 1.0f);
    EXPECT_TRUE(tile.messageLists.empty());
    EXPECT_TRUE(tile.props.empty());
    EXPECT_EQ(tile.next, nullptr);
    EXPECT_EQ(tile.nextRow, nullptr);
    for (const Mesh& instance : tile.instances) {
        EXPECT_EQ(instance.geometry, nullptr);
        EXPECT_EQ(instance.material, nullptr);
        EXPECT_EQ(instance.modelMatrix, glm::mat4(1.0f));
    }
}

TEST(TileTest, FloorAndCeilingLieUnrotatedAtTheCentre)
{
    const Mesh floor = fakeMesh(10);
    const Mesh ceiling = fakeMesh(20);
    game::Tile tile(5, 4);
    tile.addFloor(floor);
    tile.addCeiling(ceiling);

    ASSERT_EQ(tile.instanceCount, 2);
    expectCopyOf(tile.instances[0], floor);
    expectCopyOf(tile.instances[1], ceiling);
    // Floor and ceiling get the same matrix at height 0, so any difference in height has to come
    // from their geometry.
    for (int i = 0; i < 2; ++i)
        expectPlacement(tile.instances[i].modelMatrix, glm::vec3(15.0f, 0.0f, 12.0f), Axes{plusX, plusY, plusZ}, 1.0f);
    EXPECT_EQ(floor.modelMatrix, fakeMesh(10).modelMatrix);
}

enum class Side { MinusZ, PlusZ, PlusX, MinusX };

// The wall sits 1.5 from the centre towards its side, and the pillar at one end of that side: the
// +X end for MinusZ, +Z for PlusX, -X for PlusZ and -Z for MinusX. Tile (8, 4) is centred on (24,
// 0, 12), so its PlusX wall is at x 25.5 and the pillar at z 13.5. Pillars are placed at height 3
// because pillarAxes turns their height downwards.
struct WallCase {
    int32_t column, row;
    Side side;
    glm::vec3 wallPosition;
    Axes wallAxes;
    glm::vec3 pillarPosition;
};

class TileWallTest : public ::testing::TestWithParam<WallCase> {};

// A side without a case here would add nothing, and the count of 2 in the test below would fail.
void addWall(game::Tile& tile, Side side, const Mesh& wall, const Mesh& pillar)
{
    switch (side) {
    case Side::MinusZ: tile.addWallMinusZ(wall, pillar); break;
    case Side::PlusZ: tile.addWallPlusZ(wall, pillar); break;
    case Side::PlusX: tile.addWallPlusX(wall, pillar); break;
    case Side::MinusX: tile.addWallMinusX(wall, pillar); break;
    }
}

TEST_P(TileWallTest, WallStandsOnItsSideFacingInAndBringsTheCornerPillar)
{
    const WallCase& c = GetParam();
    const Mesh wall = fakeMesh(30);
    const Mesh pillar = fakeMesh(40);
    game::Tile tile(c.column, c.row);
    addWall(tile, c.side, wall, pillar);

    ASSERT_EQ(tile.instanceCount, 2);
    expectCopyOf(tile.instances[0], wall);
    expectCopyOf(tile.instances[1], pillar);
    {
        SCOPED_TRACE("wall");
        expectPlacement(tile.instances[0].modelMatrix, c.wallPosition, c.wallAxes, 0.01f);
    }
    {
        SCOPED_TRACE("pillar");
        expectPlacement(tile.instances[1].modelMatrix, c.pillarPosition, pillarAxes, 0.01f);
    }
}

// The wall model's -y faces into the tile; its height runs along its -z.
INSTANTIATE_TEST_SUITE_P(Placement, TileWallTest, ::testing::Values(
    WallCase{0, 0, Side::MinusZ, {0.0f, 0.0f, -1.5f}, {minusX, minusZ, minusY}, {1.5f, 3.0f, -1.5f}},
    WallCase{8, 4, Side::PlusX, {25.5f, 0.0f, 12.0f}, {minusZ, plusX, minusY}, {25.5f, 3.0f, 13.5f}},
    WallCase{2, 1, Side::PlusZ, {6.0f, 0.0f, 4.5f}, {plusX, plusZ, minusY}, {4.5f, 3.0f, 4.5f}},
    WallCase{3, 2, Side::MinusX, {7.5f, 0.0f, 6.0f}, {plusZ, minusX, minusY}, {7.5f, 3.0f, 4.5f}},
    WallCase{-1, -2, Side::MinusZ, {-3.0f, 0.0f, -7.5f}, {minusX, minusZ, minusY}, {-1.5f, 3.0f, -7.5f}}));

TEST(TileTest, FourWallsGiveEightInstancesWithOnePillarAtEachCorner)
{
    const Mesh wall = fakeMesh(30);
    const Mesh pillar = fakeMesh(40);
    game::Tile tile(1, 1);
    tile.addWallMinusZ(wall, pillar);
    tile.addWallPlusX(wall, pillar);
    tile.addWallPlusZ(wall, pillar);
    tile.addWallMinusX(wall, pillar);

    ASSERT_EQ(tile.instanceCount, 8);
    // Both lists follow the order of the calls above; each call adds its wall first and its pillar
    // second, at indexes 2i and 2i + 1.
    const glm::vec3 walls[] = {{3.0f, 0.0f, 1.5f}, {4.5f, 0.0f, 3.0f}, {3.0f, 0.0f, 4.5f}, {1.5f, 0.0f, 3.0f}};
    const glm::vec3 corners[] = {{4.5f, 3.0f, 1.5f}, {4.5f, 3.0f, 4.5f}, {1.5f, 3.0f, 4.5f}, {1.5f, 3.0f, 1.5f}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tile.instances[2 * i].geometry, wall.geometry);
        EXPECT_EQ(tile.instances[2 * i + 1].geometry, pillar.geometry);
        expectNear(translationOf(tile.instances[2 * i].modelMatrix), walls[i], "wall");
        expectNear(translationOf(tile.instances[2 * i + 1].modelMatrix), corners[i], "pillar");
    }
}

TEST(TileTest, PropIsANewCopyPlacedRelativeToTheCentreInOrder)
{
    const Mesh gold = fakeMesh(50);
    const Mesh torch = fakeMesh(60);
    game::Tile tile(1, 5);
    tile.addProp(gold, glm::mat4(1.0f));
    // The centre is applied after this matrix, so its scale does not shrink the tile's offset: x
    // becomes 3 + 1.2 = 4.2. The other order would give 1.2 + 0.03 = 1.23.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), glm::vec3(1.2f, 1.6f, 0.05f)) *
                            glm::scale(glm::mat4(1.0f), glm::vec3(0.01f));
    tile.addProp(torch, local);

    ASSERT_EQ(tile.props.size(), 2u);
    // Props do not use up the tile's 10 instance slots.
    EXPECT_EQ(tile.instanceCount, 0);
    EXPECT_NE(tile.props[0].get(), &gold);
    expectCopyOf(*tile.props[0], gold);
    expectCopyOf(*tile.props[1], torch);
    expectPlacement(tile.props[0]->modelMatrix, glm::vec3(3.0f, 0.0f, 15.0f), Axes{plusX, plusY, plusZ}, 1.0f);
    expectPlacement(tile.props[1]->modelMatrix, glm::vec3(4.2f, 1.6f, 15.05f), Axes{plusX, plusY, plusZ}, 0.01f);
    EXPECT_EQ(gold.modelMatrix, fakeMesh(50).modelMatrix);
}

TEST(TileTest, MessageListsKeepTheOrderAdded)
{
    MessageList first, second;
    game::Tile tile(0, 1);
    tile.addMessageList(&first);
    tile.addMessageList(&second);
    ASSERT_EQ(tile.messageLists.size(), 2u);
    EXPECT_EQ(tile.messageLists[0], &first);
    EXPECT_EQ(tile.messageLists[1], &second);
}

TEST(TileDeathTest, AnEleventhInstanceIsRefusedLoudly)
{
    const Mesh wall = fakeMesh(30);
    const Mesh pillar = fakeMesh(40);
    game::Tile tile(4, 2);
    tile.addWallMinusZ(wall, pillar);
    tile.addWallPlusZ(wall, pillar);
    tile.addWallPlusX(wall, pillar);
    tile.addWallMinusX(wall, pillar);
    tile.addFloor(wall);
    tile.addCeiling(wall);
    // Four walls with their pillars and two flat meshes make 4 * 2 + 2 = 10, so a full tile is
    // still accepted and only the next call ends the process.
    ASSERT_EQ(tile.instanceCount, 10);
    // The call runs in a child process, and the pattern is matched against its error output; the
    // parentheses are escaped because it is a regular expression.
    EXPECT_DEATH(tile.addFloor(wall), "Tile \\(4, 2\\) is full: a tile holds at most 10 instances");
}
