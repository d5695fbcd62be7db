// A population of billboard particles kept around a moving point, topped up at a fixed rate.
#pragma once

#include "assets/Mesh.h"
#include "assets/Texture.h"
#include "particles/Particle.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

// How an emitter's particles are blended over what lies behind them.
enum class BlendMode : int32_t {
    Alpha = 0,
    Additive = 1,
};

class ParticleEmitter {
public:
    // Loads the particle image and builds the quad of one atlas cell. Needs the GL context.
    ParticleEmitter(const char* texturePath, float atlasDivisions);
    // Takes a quad and a texture made elsewhere; simulating needs neither on the GPU.
    ParticleEmitter(std::unique_ptr<Mesh> quadMesh, std::unique_ptr<Texture> texture, float atlasDivisions);
    // Releases the quad and the texture that the loading constructor made; those handed in stay their maker's.
    ~ParticleEmitter();

    // One new particle in the spawn box around `position`, not yet added.
    Particle spawnParticle();
    // Appends `batchSize` new particles, whatever `maxParticles` says.
    void emitInitialBatch();
    // Moves the emitter and its particles, replaces the expired ones and tops the population up.
    void update(float dt);

    int32_t batchSize = 0;
    float emitInterval = 0.0f;
    int32_t maxParticles = 0;
    glm::vec2 minSize;
    glm::vec2 maxSize;
    float lifetime = 0.0f;
    float clock = 0.0f;
    float transparency = 1.0f;
    float atlasDivisions;
    std::vector<Particle> particles;
    std::unique_ptr<Mesh> quadMesh;
    std::unique_ptr<Texture> texture;
    glm::vec3 position;
    glm::vec3 spread;
    glm::vec3 drift;
    BlendMode blendMode = BlendMode::Alpha;

private:
    // Storage for the whole population up to its limit, so replacing and topping up never reallocate.
    void reserveStorage(size_t extra);

    // Set by the loading constructor, which made the quad and the texture on the GPU.
    bool madeOnGpu = false;
};
