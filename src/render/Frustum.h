// The six clip planes of a projection in world space, for leaving out draws that cannot reach the viewport.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

struct BoundingBox;

class Frustum {
public:
    // The planes of clip matrix x world point: left, right, bottom, top, near, far.
    explicit Frustum(const glm::mat4& worldToClip);

    // False only when the whole box lies beyond one plane, so that nothing of it can be rasterised.
    bool meets(const BoundingBox& box) const;

private:
    // Unit normals pointing inwards, with the distance in w.
    glm::vec4 planes[6];
};
