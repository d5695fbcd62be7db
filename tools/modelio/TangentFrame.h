// The one rule by which the generator and the importer make a vertex's tangent orthogonal to its normal.
#pragma once

#include <glm/vec3.hpp>

// The tangent with its component along the unit normal removed, at unit length. A tangent along the normal (or one
// too large to measure) gives way to a fixed perpendicular of the normal, so the frame is always whole.
glm::vec3 orthogonalTangent(const glm::vec3& normal, const glm::vec3& tangent);
