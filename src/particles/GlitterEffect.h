// The sparkle of the light spell: a cloud of silver billboards that keeps appearing around one point.
#pragma once

#include "assets/Mesh.h"
#include "assets/Texture.h"
#include "particles/GlitterParticle.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

class GlitterEffect {
public:
    // The most sparkles a cloud grows to; `placeAt` sets `maxParticles` to it.
    static constexpr uint32_t particleCap = 90;

    // Loads "assets/texture/glitter_silver.png" and builds the quad. Needs the GL context.
    GlitterEffect();
    // Takes a quad and a texture made elsewhere; simulating needs neither on the GPU.
    GlitterEffect(std::unique_ptr<Mesh> quadMesh, std::unique_ptr<Texture> texture);
    // Releases the quad and the texture that the loading constructor made; those handed in stay their maker's.
    ~GlitterEffect();

    // Restarts the cloud at (x, y, z) with a single particle; leaves `active` as it is.
    void placeAt(float x, float y, float z);
    // Grows the cloud and replaces spent sparkles; nothing at all while inactive.
    void update(float dt);

    std::unique_ptr<Mesh> quadMesh;
    std::unique_ptr<Texture> texture;
    glm::vec3 point;
    std::vector<GlitterParticle> particles;
    bool active = false;
    uint32_t maxParticles = 0;
    float spawnInterval = 0.0f;
    float spawnTimer = 0.0f;

private:
    // A sparkle at `point` with a freshly drawn lifetime and starting offset.
    GlitterParticle makeParticle();

    // Set by the loading constructor, which made the quad and the texture on the GPU.
    bool madeOnGpu = false;
};
