// Clip planes from a projection, tested against world boxes.
#include "render/Frustum.h"

#include "assets/BoundingBox.h"

#include <glm/geometric.hpp>

namespace {

// How far beyond a plane a box must lie, in world units, before it is left out: rounding in the plane's extraction
// and in the rasteriser's clipping must not drop a triangle that touches the viewport.
constexpr float planeMargin = 0.01f;

} // namespace

Frustum::Frustum(const glm::mat4& worldToClip)
{
    // Row r of the matrix gives clip coordinate r; inside means -w <= x, y, z <= w.
    const glm::mat4 rows = glm::transpose(worldToClip);
    for (int axis = 0; axis < 3; ++axis) {
        planes[2 * axis] = rows[3] + rows[axis];
        planes[2 * axis + 1] = rows[3] - rows[axis];
    }
    for (glm::vec4& plane : planes)
        plane /= glm::length(glm::vec3(plane));
}

bool Frustum::meets(const BoundingBox& box) const
{
    if (!box.known)
        return true;
    for (const glm::vec4& plane : planes) {
        // The box's corner furthest along the plane's inward normal.
        const glm::vec3 corner(plane.x >= 0.0f ? box.high.x : box.low.x, plane.y >= 0.0f ? box.high.y : box.low.y,
                               plane.z >= 0.0f ? box.high.z : box.low.z);
        if (glm::dot(glm::vec3(plane), corner) + plane.w < -planeMargin)
            return false;
    }
    return true;
}
