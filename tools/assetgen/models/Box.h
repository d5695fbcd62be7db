// Boxes: six flat faces with metric texture coordinates.
#pragma once

#include "models/MeshBuilder.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

// A box of the given size centred on the placement's origin. Every face maps `metresPerImage` metres to the
// whole texture, centred on `uvCentre`, with the image upright on the side faces.
void addBox(MeshBuilder& mesh, const glm::mat4& placement, const glm::vec3& size, float metresPerImage,
            const glm::vec2& uvCentre = glm::vec2(0.5f));
