// The bounds of a mesh's vertices, moved into the world and met with a light's reach.
#include "assets/BoundingBox.h"

#include "assets/ModelVertex.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

BoundingBox BoundingBox::around(const ModelVertex* vertices, size_t count)
{
    BoundingBox box;
    if (count == 0)
        return box;
    box.low = box.high = glm::vec3(vertices[0].position);
    for (size_t i = 0; i < count; ++i) {
        const glm::vec4& p = vertices[i].position;
        // The shaders place a vertex at its homogeneous position, which a box of x, y, z bounds only when w is 1.
        if (p.w != 1.0f)
            return BoundingBox{};
        box.low = glm::min(box.low, glm::vec3(p));
        box.high = glm::max(box.high, glm::vec3(p));
    }
    box.known = true;
    return box;
}

BoundingBox BoundingBox::transformed(const glm::mat4& matrix) const
{
    // A projective matrix bends the box's edges; only an affine one keeps it a box.
    const bool affine = matrix[0][3] == 0.0f && matrix[1][3] == 0.0f && matrix[2][3] == 0.0f && matrix[3][3] == 1.0f;
    if (!known || !affine)
        return BoundingBox{};
    // Each world axis spans the centre's image plus the extent that the matrix's absolute entries give it.
    const glm::vec3 centre = (low + high) * 0.5f;
    const glm::vec3 extent = (high - low) * 0.5f;
    const glm::vec4 movedCentre = matrix * glm::vec4(centre, 1.0f);
    glm::vec3 movedExtent(0.0f);
    for (int column = 0; column < 3; ++column)
        movedExtent += glm::abs(glm::vec3(matrix[column])) * extent[column];
    BoundingBox moved;
    moved.low = glm::vec3(movedCentre) - movedExtent;
    moved.high = glm::vec3(movedCentre) + movedExtent;
    moved.known = true;
    return moved;
}

bool BoundingBox::meetsSphere(const glm::vec3& centre, float radius) const
{
    if (!known)
        return true;
    const glm::vec3 nearest = glm::clamp(centre, low, high);
    const glm::vec3 away = nearest - centre;
    return glm::dot(away, away) <= radius * radius;
}
