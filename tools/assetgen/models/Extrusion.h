// Flat outlines extruded into slabs: plates, wing membranes, ingots.
#pragma once

#include "models/MeshBuilder.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <vector>

// Extrudes a simple outline in the XY plane (either winding, no three corners in a line) along Z, from -depth/2 to +depth/2, into a closed
// slab placed by the matrix. Every face maps `metresPerImage` metres to the whole texture, centred on `uvCentre`.
void addExtrusion(MeshBuilder& mesh, const glm::mat4& placement, std::vector<glm::vec2> outline, float depth,
                  float metresPerImage, const glm::vec2& uvCentre = glm::vec2(0.5f));

// Splits a simple counter-clockwise outline into triangles (indices into the outline), ears first.
std::vector<uint32_t> triangulateOutline(const std::vector<glm::vec2>& outline);
