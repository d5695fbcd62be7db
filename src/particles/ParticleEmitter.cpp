// A population of billboard particles kept around a moving point.
#include "particles/ParticleEmitter.h"

#include "base/Random.h"
#include "particles/AgeAndReplace.h"

#include <algorithm>

namespace {

// lo + (hi - lo) * r / 32767 from one draw, exactly lo when the range is empty.
float uniform(float lo, float hi)
{
    const float r = static_cast<float>(randomInt());
    return lo + (hi - lo) * r / 32767.0f;
}

const char emitterTextureName[] = "emitter";

}

ParticleEmitter::ParticleEmitter(const char* texturePath, float divisions)
    : ParticleEmitter(loadBillboardPicture(texturePath,
                                           ResourceName{sizeof(emitterTextureName) - 1, emitterTextureName},
                                           1.0f / divisions),
                      divisions)
{
}

ParticleEmitter::ParticleEmitter(BillboardPicture shown, float divisions)
    : atlasDivisions(divisions), picture(std::move(shown))
{
}

Particle ParticleEmitter::spawnParticle()
{
    Particle particle;
    particle.position.x = position.x + uniform(-spread.x, spread.x);
    particle.position.y = position.y + uniform(-spread.y, spread.y);
    particle.position.z = position.z + uniform(-spread.z, spread.z);
    particle.size.x = uniform(minSize.x, maxSize.x);
    particle.size.y = uniform(minSize.y, maxSize.y);
    if (atlasDivisions > 1.0f) {
        // Only whole cells: a partial one at the far edge would show the clamped border.
        const int cells = static_cast<int>(atlasDivisions);
        const int column = randomInt() % cells;
        const int row = randomInt() % cells;
        particle.uvOffset = glm::vec2(static_cast<float>(column), static_cast<float>(row)) / atlasDivisions;
    }
    particle.age = 0.0f;
    particle.transparency = transparency;
    return particle;
}

void ParticleEmitter::emitInitialBatch()
{
    if (batchSize <= 0)
        return;
    reserveStorage(static_cast<size_t>(batchSize));
    for (int32_t i = 0; i < batchSize; ++i)
        particles.push_back(spawnParticle());
}

void ParticleEmitter::update(float dt)
{
    clock += dt;
    position += drift * dt;

    // A particle is spent the moment its age reaches the lifetime.
    ageAndReplace(
        particles, Expiry::AtZero,
        [this, dt](Particle& particle) {
            particle.age += dt;
            particle.position += drift * dt;
            return lifetime - particle.age;
        },
        [this] { return spawnParticle(); });

    const int32_t count = static_cast<int32_t>(particles.size());
    // Without a batch size there is no rate to top up at.
    if (count >= maxParticles || batchSize <= 0)
        return;
    const int32_t batches = count / batchSize;
    // No whole batch yet counts as an infinite quotient: due as soon as any time has passed.
    const bool due = batches == 0 ? clock > 0.0f : clock / static_cast<float>(batches) > emitInterval;
    if (!due)
        return;
    // Fractions of a particle are dropped, not carried over to the next update.
    const float wanted = dt / emitInterval * static_cast<float>(batchSize);
    if (!(wanted >= 1.0f))
        return;
    const int32_t added = static_cast<int32_t>(std::min(static_cast<float>(maxParticles - count), wanted));
    reserveStorage(static_cast<size_t>(added));
    for (int32_t i = 0; i < added; ++i)
        particles.push_back(spawnParticle());
}

void ParticleEmitter::reserveStorage(size_t extra)
{
    const size_t limit = std::max(particles.size() + extra, static_cast<size_t>(std::max(maxParticles, 0)));
    particles.reserve(limit);
}
