// One sparkle of the glitter effect.
#pragma once

#include "assets/Mesh.h"

#include <glm/vec3.hpp>

struct GlitterParticle {
    // A copy of the effect's quad: it names the shared GL objects and owns none.
    Mesh mesh;
    glm::vec3 position;
    glm::vec3 velocity;
    float remaining = 0.0f;
};
