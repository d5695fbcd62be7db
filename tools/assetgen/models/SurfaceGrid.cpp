// Turns a net of points into lit triangles: normals from the surrounding quads, tangents from the uv gradient.
#include "models/SurfaceGrid.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace {

// A quad's normal, from its diagonals; its length is twice the quad's area.
glm::vec3 quadNormal(const glm::vec3& topLeft, const glm::vec3& topRight, const glm::vec3& bottomRight,
                     const glm::vec3& bottomLeft)
{
    // For a unit square with its bottom left at the origin, the diagonals (1, -1, 0) and (1, 1, 0)
    // give (0, 0, 2). A quad with one collapsed side still gets a normal.
    return glm::cross(bottomRight - topLeft, topRight - bottomLeft);
}

// Reads a grid with the seam rules of a closed ring applied. It keeps only a reference, so the
// grid must outlive the view.
class GridView {
public:
    explicit GridView(const SurfaceGrid& viewed) : grid(viewed) {}

    glm::vec3 point(int column, int row) const
    {
        // The last column of a ring takes its position from column 0, so rounding cannot leave a
        // gap at the seam. The uvs are not redirected, as they differ there.
        if (grid.closedAround && column == grid.columns - 1)
            column = 0;
        return grid.point(column, row);
    }

    glm::vec3 normalOfQuad(int column, int row) const
    {
        return quadNormal(point(column, row), point(column + 1, row), point(column + 1, row + 1),
                          point(column, row + 1));
    }

    // The sum of the normals of the quads around a point.
    glm::vec3 smoothNormal(int column, int row) const
    {
        // The quad normals are added at full length, so larger quads weigh more. The sum is left
        // unnormalised for the caller to test for zero.
        glm::vec3 sum(0.0f);
        for (int q : {column - 1, column}) {
            int quadColumn = q;
            if (grid.closedAround) {
                // With five columns the quads are 0 to 3: column 0 uses quads 3 and 0, and column
                // 4 also uses 3 and 0. Both seam vertices thus get the same normal and no edge
                // shows.
                if (quadColumn < 0)
                    quadColumn = grid.columns - 2;
                if (quadColumn > grid.columns - 2)
                    quadColumn = 0;
            }
            if (quadColumn < 0 || quadColumn > grid.columns - 2)
                continue;
            for (int quadRow : {row - 1, row}) {
                // Rows do not wrap, so the first and last row use the quads on one side only.
                if (quadRow >= 0 && quadRow <= grid.rows - 2)
                    sum += normalOfQuad(quadColumn, quadRow);
            }
        }
        return sum;
    }

    // Steps to the neighbours along the columns, across the seam of a closed ring.
    void columnStep(int column, int row, glm::vec3& dPosition, glm::vec2& dUv) const
    {
        // A side without a neighbour stays zero, which leaves a one-sided step at the border of an
        // open net.
        glm::vec3 forwardP(0.0f), backwardP(0.0f);
        glm::vec2 forwardUv(0.0f), backwardUv(0.0f);
        if (column + 1 < grid.columns) {
            forwardP = point(column + 1, row) - point(column, row);
            forwardUv = grid.uv(column + 1, row) - grid.uv(column, row);
        } else if (grid.closedAround) {
            // Each side's uv step is taken within its own quad, because u jumps at the seam. With
            // four segments and u from 0 to 1, the steps add up to 0.25 + 0.25 = 0.5, where
            // subtracting the neighbours directly would give 0.25 - 0.75 = -0.5.
            forwardP = point(1, row) - point(0, row);
            forwardUv = grid.uv(1, row) - grid.uv(0, row);
        }
        if (column > 0) {
            backwardP = point(column, row) - point(column - 1, row);
            backwardUv = grid.uv(column, row) - grid.uv(column - 1, row);
        } else if (grid.closedAround) {
            backwardP = point(grid.columns - 1, row) - point(grid.columns - 2, row);
            backwardUv = grid.uv(grid.columns - 1, row) - grid.uv(grid.columns - 2, row);
        }
        dPosition = forwardP + backwardP;
        dUv = forwardUv + backwardUv;
    }

    void rowStep(int column, int row, glm::vec3& dPosition, glm::vec2& dUv) const
    {
        // At the first or last row the row itself stands in for the missing neighbour. Position
        // and uv use the same two rows, so their ratio stays right.
        const int next = row + 1 < grid.rows ? row + 1 : row;
        const int previous = row > 0 ? row - 1 : row;
        dPosition = point(column, next) - point(column, previous);
        dUv = grid.uv(column, next) - grid.uv(column, previous);
    }

    // The direction of increasing u at a point, or zero where the net has collapsed there.
    glm::vec3 uDirection(int column, int row) const
    {
        glm::vec3 dPi, dPj;
        glm::vec2 dUvi, dUvj;
        columnStep(column, row, dPi, dUvi);
        rowStep(column, row, dPj, dUvj);
        return uDirectionFrom(dPi, dUvi, dPj, dUvj);
    }

    // Solves the two steps for the change of position per unit of u. Steps (2, 0, 0) with uv (0.5,
    // 0) and (0, -1, 0) with uv (0, 0.25) give determinant 0.125 and (4, 0, 0), returned as (1, 0,
    // 0).
    static glm::vec3 uDirectionFrom(const glm::vec3& dPi, const glm::vec2& dUvi, const glm::vec3& dPj,
                                    const glm::vec2& dUvj)
    {
        const float determinant = dUvi.x * dUvj.y - dUvj.x * dUvi.y;
        // The uv steps are parallel or zero here, so they single out no direction and the division
        // would blow up.
        if (std::fabs(determinant) < 1e-12f)
            return glm::vec3(0.0f);
        const glm::vec3 dPdu = (dPi * dUvj.y - dPj * dUvi.y) / determinant;
        return glm::length(dPdu) > 1e-9f ? glm::normalize(dPdu) : glm::vec3(0.0f);
    }

    // Collapsed points (the tip of a cone, the pole of a lathe) borrow the direction of the nearest row that has one.
    glm::vec3 tangent(int column, int row) const
    {
        // Searches outwards from the point's own row; at equal distance the row above wins.
        for (int distance = 0; distance < grid.rows; ++distance) {
            for (int r : {row - distance, row + distance}) {
                if (r < 0 || r >= grid.rows)
                    continue;
                const glm::vec3 t = uDirection(column, r);
                // uDirection returns either unit length or zero, so 0.5 tells the two apart.
                if (glm::length(t) > 0.5f)
                    return t;
            }
        }
        return glm::vec3(1, 0, 0);
    }

    const SurfaceGrid& grid;
};

// Compares twice the triangle's area with its squared perimeter, so the outcome does not depend on
// the model's size. The <= also catches three coinciding points, where both sides are 0.
bool isDegenerate(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
{
    const float scale = glm::length(b - a) + glm::length(c - a) + glm::length(c - b);
    return glm::length(glm::cross(b - a, c - a)) <= 1e-6f * scale * scale;
}

// Splits the quad from bottom left to top right, both halves counter-clockwise as seen from the
// side its normal points to. Where the top corners coincide, as at a cone's tip, only the first
// triangle is added.
void addQuadTriangles(MeshBuilder& mesh, const GridView& view, int column, int row, uint32_t topLeft,
                      uint32_t topRight, uint32_t bottomRight, uint32_t bottomLeft)
{
    const glm::vec3 tl = view.point(column, row);
    const glm::vec3 tr = view.point(column + 1, row);
    const glm::vec3 br = view.point(column + 1, row + 1);
    const glm::vec3 bl = view.point(column, row + 1);
    if (!isDegenerate(bl, br, tr))
        mesh.addTriangle(bottomLeft, bottomRight, topRight);
    if (!isDegenerate(bl, tr, tl))
        mesh.addTriangle(bottomLeft, topRight, topLeft);
}

// Neighbouring quads share vertices: 5 columns and 3 rows give 15 vertices, row by row, an order
// the index lookup below depends on.
void addSmooth(MeshBuilder& mesh, const GridView& view)
{
    const SurfaceGrid& grid = view.grid;
    // The mesh may already hold other shapes, so indices count from here.
    const auto first = static_cast<uint32_t>(mesh.vertices.size());
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column) {
            glm::vec3 normal = view.smoothNormal(column, row);
            // When the surrounding quads have no area, normalising their sum would give NaN, so a
            // fixed direction is used.
            if (glm::length(normal) < 1e-12f)
                normal = glm::vec3(0, 1, 0);
            mesh.addVertex(view.point(column, row), normal, view.tangent(column, row), grid.uv(column, row));
        }
    }
    const auto at = [&](int column, int row) { return first + static_cast<uint32_t>(row * grid.columns + column); };
    for (int row = 0; row + 1 < grid.rows; ++row) {
        for (int column = 0; column + 1 < grid.columns; ++column)
            addQuadTriangles(mesh, view, column, row, at(column, row), at(column + 1, row), at(column + 1, row + 1),
                             at(column, row + 1));
    }
}

// Gives each quad four vertices of its own with one shared normal and tangent, so the shading
// breaks at each edge. Quads without area add nothing.
void addFlat(MeshBuilder& mesh, const GridView& view)
{
    const SurfaceGrid& grid = view.grid;
    for (int row = 0; row + 1 < grid.rows; ++row) {
        for (int column = 0; column + 1 < grid.columns; ++column) {
            const glm::vec3 normal = view.normalOfQuad(column, row);
            if (glm::length(normal) < 1e-12f)
                continue;
            // Opposite edges are summed, so a quad with one collapsed edge still has a direction.
            const glm::vec3 dPi = view.point(column + 1, row) - view.point(column, row) +
                                  view.point(column + 1, row + 1) - view.point(column, row + 1);
            const glm::vec3 dPj = view.point(column, row + 1) - view.point(column, row) +
                                  view.point(column + 1, row + 1) - view.point(column + 1, row);
            const glm::vec2 dUvi = grid.uv(column + 1, row) - grid.uv(column, row) +
                                   grid.uv(column + 1, row + 1) - grid.uv(column, row + 1);
            const glm::vec2 dUvj = grid.uv(column, row + 1) - grid.uv(column, row) +
                                   grid.uv(column + 1, row + 1) - grid.uv(column + 1, row);
            glm::vec3 tangent = GridView::uDirectionFrom(dPi, dUvi, dPj, dUvj);
            // Without a usable uv direction the tangent follows the columns; addVertex brings it
            // to unit length.
            if (glm::length(tangent) < 0.5f)
                tangent = dPi;
            // A braced list is evaluated left to right, so the vertices are added in this order.
            const uint32_t corners[4] = {
                mesh.addVertex(view.point(column, row), normal, tangent, grid.uv(column, row)),
                mesh.addVertex(view.point(column + 1, row), normal, tangent, grid.uv(column + 1, row)),
                mesh.addVertex(view.point(column + 1, row + 1), normal, tangent, grid.uv(column + 1, row + 1)),
                mesh.addVertex(view.point(column, row + 1), normal, tangent, grid.uv(column, row + 1)),
            };
            addQuadTriangles(mesh, view, column, row, corners[0], corners[1], corners[2], corners[3]);
        }
    }
}

} // namespace

// The uvs take their count from points, which must therefore be declared first in the class.
SurfaceGrid::SurfaceGrid(int gridColumns, int gridRows)
    : columns(gridColumns), rows(gridRows), points(static_cast<size_t>(gridColumns * gridRows)), uvs(points.size())
{
}

void addSurfaceGrid(MeshBuilder& mesh, const SurfaceGrid& grid)
{
    // Fewer than two columns or rows form no quad, and the mesh is left unchanged.
    if (grid.columns < 2 || grid.rows < 2)
        return;
    const GridView view(grid);
    if (grid.smooth)
        addSmooth(mesh, view);
    else
        addFlat(mesh, view);
}
