// One sparkle of the glitter effect, drawn on the effect's quad.
#pragma once

#include <glm/vec3.hpp>

struct GlitterParticle {
    glm::vec3 position;
    glm::vec3 velocity;
    float remaining = 0.0f;
};
