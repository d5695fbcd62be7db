// An axis-aligned box around a mesh's vertices, for deciding which draws can touch a pixel.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <cstddef>

struct ModelVertex;

struct BoundingBox {
    glm::vec3 low = glm::vec3(0.0f);
    glm::vec3 high = glm::vec3(0.0f);
    // A box that is not known stands for all space, so that whatever it bounds is never left out.
    bool known = false;

    // The box around the vertices; not known when there are none, or when one is not a plain point (w other than 1).
    static BoundingBox around(const ModelVertex* vertices, size_t count);

    // The box around this box carried by the matrix; not known when this one is not, or the matrix is not affine.
    BoundingBox transformed(const glm::mat4& matrix) const;
    // Whether any point of the box lies within the radius of the centre.
    bool meetsSphere(const glm::vec3& centre, float radius) const;
};
