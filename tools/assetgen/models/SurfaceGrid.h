// A rectangular net of surface points with their texture coordinates: the common ground of every curved shape.
#pragma once

#include "models/MeshBuilder.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

// Columns run along the net's first direction and rows along its second. The outward side is the one from
// which the columns run to the right while the rows run downwards (as u and v do in an image).
struct SurfaceGrid {
    SurfaceGrid(int columns, int rows);

    glm::vec3& point(int column, int row) { return points[row * columns + column]; }
    glm::vec2& uv(int column, int row) { return uvs[row * columns + column]; }
    const glm::vec3& point(int column, int row) const { return points[row * columns + column]; }
    const glm::vec2& uv(int column, int row) const { return uvs[row * columns + column]; }

    int columns;
    int rows;
    std::vector<glm::vec3> points;
    std::vector<glm::vec2> uvs;
    // The last column lies on the first one (a seam of a closed ring); its points are taken from the first column.
    bool closedAround = false;
    // Smooth normals shared across the net; otherwise every quad is lit as a flat facet.
    bool smooth = true;
};

// Adds the net as triangles facing its outward side; quads that have collapsed to a line are left out.
void addSurfaceGrid(MeshBuilder& mesh, const SurfaceGrid& grid);
