// The sparkle of the light spell: a cloud of silver billboards that keeps appearing around one point.
#pragma once

#include "particles/BillboardPicture.h"
#include "particles/GlitterParticle.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

class GlitterEffect {
public:
    // The most sparkles a cloud grows to; `placeAt` sets `maxParticles` to it.
    static constexpr uint32_t particleCap = 90;

    // Loads "assets/texture/glitter_silver.png" and builds the quad. Needs the GL context.
    GlitterEffect();
    // Shows the picture handed in; an empty one simulates without the GPU.
    explicit GlitterEffect(BillboardPicture picture);

    // Restarts the cloud at (x, y, z) with a single particle; leaves `active` as it is.
    void placeAt(float x, float y, float z);
    // Grows the cloud and replaces spent sparkles; nothing at all while inactive.
    void update(float dt);

    BillboardPicture picture;
    glm::vec3 point;
    std::vector<GlitterParticle> particles;
    bool active = false;
    uint32_t maxParticles = 0;
    float spawnInterval = 0.0f;
    float spawnTimer = 0.0f;

private:
    // A sparkle at `point` with a freshly drawn lifetime and starting offset.
    GlitterParticle makeParticle();
};
