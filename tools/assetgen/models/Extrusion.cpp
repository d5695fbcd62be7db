// Extruded slabs: ear-clipped caps and one flat quad per outline edge.
#include "models/Extrusion.h"

#include "models/SurfaceGrid.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace {

// Shoelace sum over the edges, positive for a counter-clockwise outline: (0,0), (1,0), (1,1) gives
// 0.5.
float signedArea(const std::vector<glm::vec2>& outline)
{
    float area = 0.0f;
    for (size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2& a = outline[i];
        const glm::vec2& b = outline[(i + 1) % outline.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// Twice the signed area of the triangle abc: positive for a left turn at b, zero when the three
// are in line.
float turn(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Expects a counter-clockwise triangle. Points on its border count as inside, so a corner that
// merely touches a candidate ear blocks it.
bool inside(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c)
{
    return turn(a, b, p) >= 0.0f && turn(b, c, p) >= 0.0f && turn(c, a, p) >= 0.0f;
}

} // namespace

std::vector<uint32_t> triangulateOutline(const std::vector<glm::vec2>& outline)
{
    // Indices of the corners not yet cut off, kept in outline order, so the triangles refer to the
    // caller's points.
    std::vector<uint32_t> remaining;
    for (uint32_t i = 0; i < outline.size(); ++i)
        remaining.push_back(i);
    std::vector<uint32_t> triangles;
    // Each round cuts off one corner, so a simple outline of n corners ends as n - 2 triangles.
    while (remaining.size() > 3) {
        bool clipped = false;
        const size_t n = remaining.size();
        for (size_t i = 0; i < n && !clipped; ++i) {
            const uint32_t a = remaining[(i + n - 1) % n];
            const uint32_t b = remaining[i];
            const uint32_t c = remaining[(i + 1) % n];
            // In a counter-clockwise outline a right turn is a notch and a straight corner has no
            // area; neither can be an ear.
            if (turn(outline[a], outline[b], outline[c]) <= 0.0f)
                continue;
            bool ear = true;
            for (uint32_t other : remaining) {
                if (other != a && other != b && other != c && inside(outline[other], outline[a], outline[b], outline[c]))
                    ear = false;
            }
            if (!ear)
                continue;
            triangles.insert(triangles.end(), {a, b, c});
            // Only the ear's tip goes; its neighbours stay for later rounds. The scan must then
            // stop, because n and i no longer match the list.
            remaining.erase(remaining.begin() + static_cast<long>(i));
            clipped = true;
        }
        // An outline that is not simple has no ear left; the rest is dropped rather than looping for ever.
        if (!clipped)
            return triangles;
    }
    if (remaining.size() == 3)
        triangles.insert(triangles.end(), {remaining[0], remaining[1], remaining[2]});
    return triangles;
}

void addExtrusion(MeshBuilder& mesh, const glm::mat4& placement, std::vector<glm::vec2> outline, float depth,
                  float metresPerImage, const glm::vec2& uvCentre)
{
    if (outline.size() < 3)
        return;
    // The ear test, the cap winding and the outward side of the walls all rely on
    // counter-clockwise order. The outline is a copy, so the caller's stays as it was.
    if (signedArea(outline) < 0.0f)
        std::reverse(outline.begin(), outline.end());
    const size_t first = mesh.vertices.size();
    const float front = depth * 0.5f;
    const std::vector<uint32_t> triangles = triangulateOutline(outline);

    // Front cap faces +Z with the image upright; the back cap is seen from -Z, so its image runs the other way.
    for (float side : {1.0f, -1.0f}) {
        // The caps share no vertices, as their normals, tangents and texture coordinates differ;
        // base shifts the outline indices to this cap's own.
        const auto base = static_cast<uint32_t>(mesh.vertices.size());
        for (const glm::vec2& p : outline)
            mesh.addVertex(glm::vec3(p, front * side), glm::vec3(0, 0, side), glm::vec3(side, 0, 0),
                           uvCentre + glm::vec2(p.x * side, -p.y) / metresPerImage);
        for (size_t i = 0; i < triangles.size(); i += 3) {
            if (side > 0.0f)
                mesh.addTriangle(base + triangles[i], base + triangles[i + 1], base + triangles[i + 2]);
            else
                mesh.addTriangle(base + triangles[i], base + triangles[i + 2], base + triangles[i + 1]);
        }
    }

    // One wall per edge, the last joining the final corner to the first. Columns run along the
    // edge and rows from front to back, which puts the outward side on the right of a to b.
    for (size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2& a = outline[i];
        const glm::vec2& b = outline[(i + 1) % outline.size()];
        // Half extents in image units: a 0.09 m edge at 0.6 m per image reaches 0.075 either side
        // of uvCentre.
        const float halfLength = glm::length(b - a) * 0.5f / metresPerImage;
        const float halfDepth = front / metresPerImage;
        SurfaceGrid grid(2, 2);
        grid.point(0, 0) = glm::vec3(a, front);
        grid.point(1, 0) = glm::vec3(b, front);
        grid.point(1, 1) = glm::vec3(b, -front);
        grid.point(0, 1) = glm::vec3(a, -front);
        grid.uv(0, 0) = uvCentre + glm::vec2(-halfLength, -halfDepth);
        grid.uv(1, 0) = uvCentre + glm::vec2(halfLength, -halfDepth);
        grid.uv(1, 1) = uvCentre + glm::vec2(halfLength, halfDepth);
        grid.uv(0, 1) = uvCentre + glm::vec2(-halfLength, halfDepth);
        addSurfaceGrid(mesh, grid);
    }
    // Placed last, since everything above is built in the outline's own frame; first marks where
    // this slab's vertices begin.
    mesh.transform(placement, first);
}
