// Floor and ceiling: one square each over the whole tile, the flagstone image over its 3 x 3 m.
#include "models/LevelModels.h"
#include "models/SurfaceGrid.h"

namespace {

constexpr float halfTile = 1.5f;
constexpr float ceilingHeight = 3.0f;

// The image's top lies towards -Z on the floor and towards +Z on the ceiling, so both are seen unmirrored.
MeshBuilder square(float height, float towardsImageBottom)
{
    SurfaceGrid grid(2, 2);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            const float x = column == 0 ? -halfTile : halfTile;
            const float z = (row == 0 ? -halfTile : halfTile) * towardsImageBottom;
            grid.point(column, row) = glm::vec3(x, height, z);
            grid.uv(column, row) = glm::vec2(static_cast<float>(column), static_cast<float>(row));
        }
    }
    MeshBuilder mesh;
    addSurfaceGrid(mesh, grid);
    return mesh;
}

} // namespace

MeshBuilder buildFloor()
{
    return square(0.0f, 1.0f);
}

MeshBuilder buildCeiling()
{
    return square(ceilingHeight, -1.0f);
}
