// The one rule by which the generator and the importer make a vertex's tangent orthogonal to its normal.
#include "TangentFrame.h"

#include <glm/geometric.hpp>

#include <cmath>

glm::vec3 orthogonalTangent(const glm::vec3& normal, const glm::vec3& tangent)
{
    const glm::vec3 t = tangent - normal * glm::dot(normal, tangent);
    const float length = glm::length(t);
    if (length > 1e-7f && std::isfinite(length))
        return t / length;
    const glm::vec3 axis = std::fabs(normal.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(axis, normal));
}
