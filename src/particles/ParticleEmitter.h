// A population of billboard particles kept around a moving point, topped up at a fixed rate.
#pragma once

#include "particles/BillboardPicture.h"
#include "particles/Particle.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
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
    // Shows the picture handed in; an empty one simulates without the GPU.
    ParticleEmitter(BillboardPicture picture, float atlasDivisions);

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
    BillboardPicture picture;
    glm::vec3 position;
    glm::vec3 spread;
    glm::vec3 drift;
    BlendMode blendMode = BlendMode::Alpha;

private:
    // Storage for the whole population up to its limit, so replacing and topping up never reallocate.
    void reserveStorage(size_t extra);
};
