// One burning flame of the torch: a billboard on the flames' quad that plays four atlas cells over its lifetime.
#pragma once

#include <glm/vec3.hpp>

struct Flame {
    glm::vec3 position;
    float lifetime = 0.0f;
    float remaining = 0.0f;

    // The atlas cell shown now, 3 when new down to 0 when burnt out; 0 for a flame of no lifetime.
    float frame() const;
};
