// One live particle of an emitter, drawn as its own billboard.
#pragma once

#include "assets/Mesh.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

struct Particle {
    // A copy of the emitter's quad: it names the shared GL objects and owns none.
    Mesh mesh;
    float age = 0.0f;
    glm::vec3 position;
    glm::vec2 size;
    glm::vec2 uvOffset;
    float transparency = 1.0f;
};
