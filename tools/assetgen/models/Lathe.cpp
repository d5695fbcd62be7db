// Lathes: one smooth net per band of the profile between its creases.
#include "models/Lathe.h"

#include "models/SurfaceGrid.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

// Measures how far along the profile each point lies, cuts the profile at its creases, and fills
// one grid of positions and uvs per band, which addSurfaceGrid turns into triangles. Neighbouring
// bands share their boundary point but each emits its own vertices there, which keeps the edge
// sharp. The placement is applied once at the end, only to the vertices added by this call.
void addLathe(MeshBuilder& mesh, const std::vector<LathePoint>& profile, int segments, const LatheUv& uv,
              const glm::mat4& placement, bool faceted, float startAngle)
{
    if (profile.size() < 2 || segments < 3)
        return;
    const size_t first = mesh.vertices.size();
    std::vector<float> distance(profile.size(), 0.0f);
    for (size_t i = 1; i < profile.size(); ++i) {
        const glm::vec2 step(profile[i].radius - profile[i - 1].radius, profile[i].height - profile[i - 1].height);
        distance[i] = distance[i - 1] + glm::length(step);
    }
    // Points that all coincide give a length of zero; dividing by 1 instead keeps their fractions
    // at 0.
    const float total = distance.back() > 0.0f ? distance.back() : 1.0f;
    float top = profile[0].height;
    float bottom = profile[0].height;
    for (const LathePoint& p : profile) {
        top = std::max(top, p.height);
        bottom = std::min(bottom, p.height);
    }
    const auto alongFraction = [&](size_t i) {
        if (uv.alongByHeight)
            return top > bottom ? (top - profile[i].height) / (top - bottom) : 0.0f;
        return distance[i] / total;
    };

    size_t bandStart = 0;
    for (size_t end = 1; end < profile.size(); ++end) {
        // A band ends at a crease or at the last point. A crease on the first point changes
        // nothing, as the loop starts at 1.
        if (!profile[end].crease && end + 1 != profile.size())
            continue;
        // Both end points belong to the band: bandStart 0 and end 1 give 2 rows, the fewest that
        // form a quad.
        const int rows = static_cast<int>(end - bandStart + 1);
        // Four segments need five columns: the last repeats the first position but carries s = 1,
        // so the texture does not run backwards in the closing quad.
        SurfaceGrid grid(segments + 1, rows);
        grid.closedAround = true;
        grid.smooth = !faceted;
        for (int row = 0; row < rows; ++row) {
            const LathePoint& p = profile[bandStart + static_cast<size_t>(row)];
            const float t = alongFraction(bandStart + static_cast<size_t>(row));
            for (int column = 0; column <= segments; ++column) {
                const float s = static_cast<float>(column) / static_cast<float>(segments);
                const float angle = startAngle + 2.0f * static_cast<float>(M_PI) * s;
                // The turn runs from +X towards -Z, so that it goes to the right as seen from outside.
                grid.point(column, row) = glm::vec3(p.radius * std::cos(angle), p.height, -p.radius * std::sin(angle));
                grid.uv(column, row) = uv.origin + uv.around * s + uv.along * t;
            }
        }
        addSurfaceGrid(mesh, grid);
        bandStart = end;
    }
    mesh.transform(placement, first);
}
