// The sparkle of the light spell.
#include "particles/GlitterEffect.h"

#include "base/Random.h"
#include "particles/AgeAndReplace.h"

namespace {

const char glitterTextureName[] = "glitter_silver";

// Steps of 0.01 from -0.5 to 0.49 from one draw.
float offsetDraw()
{
    return static_cast<float>(randomInt() % 100) / 100.0f - 0.5f;
}

}

GlitterEffect::GlitterEffect()
    : GlitterEffect(loadBillboardPicture("assets/texture/glitter_silver.png",
                                         ResourceName{sizeof(glitterTextureName) - 1, glitterTextureName}, 1.0f))
{
}

GlitterEffect::GlitterEffect(BillboardPicture shown) : picture(std::move(shown)) {}

void GlitterEffect::placeAt(float x, float y, float z)
{
    point = glm::vec3(x, y, z);
    maxParticles = particleCap;
    particles.clear();
    // The cloud grows to its limit by spawning; reserving it now keeps every later frame free of allocation.
    particles.reserve(maxParticles);
    particles.push_back(makeParticle());
    spawnInterval = 0.02f;
    spawnTimer = 0.0f;
}

void GlitterEffect::update(float dt)
{
    if (!active)
        return;

    if (particles.size() < maxParticles) {
        spawnTimer += dt;
        if (spawnTimer >= spawnInterval) {
            particles.push_back(makeParticle());
            spawnTimer = 0.0f;
        }
    }

    // A sparkle is spent once its time has run out, a time of exactly zero included.
    ageAndReplace(
        particles, Expiry::AtZero,
        [dt](GlitterParticle& particle) {
            particle.remaining -= dt;
            particle.position += particle.velocity / 1000.0f * dt;
            return particle.remaining;
        },
        [this] { return makeParticle(); });
}

GlitterParticle GlitterEffect::makeParticle()
{
    GlitterParticle particle;
    const float lifetime = static_cast<float>(randomInt() % 100) / 10.0f;
    glm::vec3 offset;
    offset.x = offsetDraw();
    offset.y = offsetDraw();
    offset.z = offsetDraw();
    particle.position = point + offset;
    particle.velocity = offset / 5.0f;
    particle.remaining = static_cast<float>(static_cast<double>(lifetime) - 0.000001);
    return particle;
}
