// The fixed matrices with which the level brings each model into a tile, built the way the level builds them.
#pragma once

#include <glm/mat4x4.hpp>

namespace levelPlacement {

glm::mat4 modelScale();
glm::mat4 modelOrientation();
glm::mat4 pillarFlip();

// The part of each model's placement that is the same wherever the model stands: the level applies it to the
// stored vertices, so the generator stores the inverse of it applied to what it authors.
glm::mat4 wallCorrection();
glm::mat4 pillarCorrection();
// The holder and the lit torch as the level places them on the +X wall of tile (1, 5).
glm::mat4 torchHolderCorrection();
glm::mat4 torchCorrection();
glm::mat4 portcullisCorrection();
glm::mat4 goldCorrection();
glm::mat4 dragonCorrection();

} // namespace levelPlacement
