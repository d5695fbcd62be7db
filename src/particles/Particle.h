// One live particle of an emitter, drawn as its own billboard on the emitter's quad.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

struct Particle {
    float age = 0.0f;
    glm::vec3 position;
    glm::vec2 size;
    glm::vec2 uvOffset;
    float transparency = 1.0f;
};
