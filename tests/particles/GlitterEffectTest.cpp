// The glitter cloud: placing, spawn cadence, replacement and the off switch, with a seeded generator.
#include "base/Random.h"
#include "particles/GlitterEffect.h"
#include "SeededDraws.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// An effect with nothing on the GPU: simulating needs no picture.
std::unique_ptr<GlitterEffect> makeGlitter()
{
    return std::make_unique<GlitterEffect>(BillboardPicture{});
}

// Lifetime first, then the x, y and z offsets, each from one draw.
GlitterParticle expectedParticle(glm::vec3 point, const int* r)
{
    // The array needs at least four draws. A draw ending in 75 gives an offset of 75 / 100 - 0.5 =
    // 0.25 and so a velocity of 0.05 on that axis; as a lifetime the same draw gives 7.5.
    GlitterParticle particle;
    const float lifetime = static_cast<float>(r[0] % 100) / 10.0f;
    const glm::vec3 offset(static_cast<float>(r[1] % 100) / 100.0f - 0.5f,
                           static_cast<float>(r[2] % 100) / 100.0f - 0.5f,
                           static_cast<float>(r[3] % 100) / 100.0f - 0.5f);
    particle.position = point + offset;
    particle.velocity = offset / 5.0f;
    // The small step is taken off in double and rounded to float once, because the tests compare
    // for exact equality. A lifetime of 0 therefore starts at -0.000001, already due for
    // replacement.
    particle.remaining = static_cast<float>(static_cast<double>(lifetime) - 0.000001);
    return particle;
}

void expectSame(const GlitterParticle& actual, const GlitterParticle& expected, const char* what)
{
    EXPECT_EQ(actual.position, expected.position) << what;
    EXPECT_EQ(actual.velocity, expected.velocity) << what;
    EXPECT_EQ(actual.remaining, expected.remaining) << what;
}

}

TEST(GlitterEffect, StartsOffAndEmpty)
{
    auto glitter = makeGlitter();
    EXPECT_FALSE(glitter->active);
    EXPECT_TRUE(glitter->particles.empty());
    EXPECT_EQ(glitter->point, glm::vec3(0.0f, 0.0f, 0.0f));
}

TEST(GlitterEffect, PlaceAtLeavesExactlyOneParticle)
{
    auto glitter = makeGlitter();
    glitter->placeAt(5.0f, 5.0f, 5.0f);
    glitter->active = true;
    std::srand(1);
    // Each step of 0.05 is longer than the spawn interval, so the cloud grows and placeAt has
    // something to clear.
    for (int i = 0; i < 100; ++i)
        glitter->update(0.05f);
    ASSERT_GT(glitter->particles.size(), 1u);
    glitter->active = false;
    // A timer that is not zero makes the reset in placeAt visible.
    glitter->spawnTimer = 0.015f;

    const glm::vec3 point(0.0f, 1.0f, 0.8f);
    // Four draws belong to the placed particle; the fifth proves at the end that placeAt took no
    // more.
    const std::vector<int> r = drawsAfterSeed(404, 5);
    glitter->placeAt(point.x, point.y, point.z);

    ASSERT_EQ(glitter->particles.size(), 1u);
    expectSame(glitter->particles[0], expectedParticle(point, r.data()), "placed");
    EXPECT_EQ(glitter->point, point);
    EXPECT_EQ(glitter->maxParticles, 90u);
    EXPECT_EQ(glitter->spawnInterval, 0.02f);
    EXPECT_EQ(glitter->spawnTimer, 0.0f);
    EXPECT_FALSE(glitter->active);
    EXPECT_EQ(randomInt(), r[4]);
}

TEST(GlitterEffect, LifetimeZeroIsReplacedInTheFirstUpdate)
{
    auto glitter = makeGlitter();
    const unsigned seed = seedWhoseFirstDraw([](int r) { return r % 100 == 0; });
    // Draws 0 to 3 make the placed particle and 4 to 7 its replacement. The call also seeds the
    // generator again, which the search for a seed had left one draw on.
    const std::vector<int> r = drawsAfterSeed(seed, 8);
    const glm::vec3 point(2.0f, 1.0f, -3.0f);
    glitter->placeAt(point.x, point.y, point.z);
    ASSERT_EQ(glitter->particles[0].remaining, static_cast<float>(0.0 - 0.000001));

    // Nothing happens while the effect is off, however long.
    glitter->update(1.0f);
    expectSame(glitter->particles[0], expectedParticle(point, r.data()), "while off");

    glitter->active = true;
    // A step of 0.001 stays below the spawn interval, so the single particle left is the
    // replacement and not an extra spawn. It must match its draws exactly, which means it is
    // neither aged nor moved in the update that makes it.
    glitter->update(0.001f);
    ASSERT_EQ(glitter->particles.size(), 1u);
    expectSame(glitter->particles[0], expectedParticle(point, r.data() + 4), "replacement");
}

TEST(GlitterEffect, RemainingReachingExactlyZeroIsReplaced)
{
    struct Case {
        float remaining;
        float dt;
        bool replaced;
    };
    // The fractions are exact in binary, so 0.25 - 0.25 is a true zero and counts as expired,
    // while 0.5 - 0.25 leaves 0.25 and the particle stays.
    const Case cases[] = {{0.25f, 0.25f, true}, {0.25f, 0.5f, true}, {0.5f, 0.25f, false}, {0.0f, 0.0f, true}};
    for (const Case& c : cases) {
        auto glitter = makeGlitter();
        std::srand(2);
        glitter->placeAt(1.0f, 1.0f, 1.0f);
        glitter->active = true;
        // With room for one particle, steps longer than the spawn interval cannot add a second one
        // and confuse the count.
        glitter->maxParticles = 1;
        glitter->particles[0].remaining = c.remaining;
        glitter->particles[0].velocity = glm::vec3(0.0f, 0.0f, 0.0f);
        // Replacements land within half a unit of the point (1, 1, 1), so a particle still at 9
        // with zero velocity is the old one.
        glitter->particles[0].position = glm::vec3(9.0f, 9.0f, 9.0f);
        glitter->update(c.dt);
        ASSERT_EQ(glitter->particles.size(), 1u);
        EXPECT_EQ(glitter->particles[0].position != glm::vec3(9.0f, 9.0f, 9.0f), c.replaced)
            << c.remaining << " - " << c.dt;
    }
}

TEST(GlitterEffect, SpawnCadence)
{
    struct Case {
        float dt;
        size_t afterSixUpdates;
    };
    // From one particle: every second update below the interval, every update at or above it.
    const Case cases[] = {{0.01f, 4}, {0.015f, 4}, {0.0199f, 4}, {0.02f, 7}, {0.025f, 7}, {0.5f, 7}};
    // At 0.0199 the timer reaches 0.0398 on the second update, spawns and starts again from zero:
    // three spawns in six updates, so 1 + 3 = 4. Carrying the rest over would spawn more often. A
    // step of 0.5 spans many intervals but still adds one particle per update, giving 1 + 6 = 7.
    for (const Case& c : cases) {
        auto glitter = makeGlitter();
        std::srand(11);
        glitter->placeAt(0.0f, 0.0f, 0.0f);
        glitter->active = true;
        for (int i = 0; i < 6; ++i)
            glitter->update(c.dt);
        EXPECT_EQ(glitter->particles.size(), c.afterSixUpdates) << c.dt;
    }
}

TEST(GlitterEffect, GrowsToItsLimitAndTheTimerStopsThere)
{
    auto glitter = makeGlitter();
    std::srand(13);
    glitter->placeAt(0.0f, 0.0f, 0.0f);
    glitter->active = true;
    // Taken after placeAt, so an unchanged address later shows that growing to the limit did not
    // reallocate the vector.
    const GlitterParticle* storage = glitter->particles.data();
    // One spawn per update fills the cloud from 1 to 90 after 89 updates; the remaining updates
    // run at the limit.
    for (int i = 0; i < 200; ++i)
        glitter->update(0.03f);
    EXPECT_EQ(glitter->particles.size(), 90u);
    EXPECT_EQ(glitter->particles.data(), storage);

    glitter->spawnTimer = 0.015f;
    glitter->update(0.03f);
    EXPECT_EQ(glitter->particles.size(), 90u);
    EXPECT_EQ(glitter->spawnTimer, 0.015f);
}

TEST(GlitterEffect, ParticlesCreepAlongTheirVelocity)
{
    auto glitter = makeGlitter();
    std::srand(14);
    glitter->placeAt(0.0f, 0.0f, 0.0f);
    glitter->active = true;
    GlitterParticle& particle = glitter->particles[0];
    // Long enough to outlive the step, and 100 - 0.5 is exact in float.
    particle.remaining = 100.0f;
    particle.position = glm::vec3(1.0f, 2.0f, 3.0f);
    particle.velocity = glm::vec3(0.1f, -0.0625f, 0.0f);
    // The velocity is scaled down by 1000: 0.1 / 1000 * 0.5 moves x by 0.00005. The expected value
    // below keeps the same order of operations because the comparison is exact.
    glitter->update(0.5f);
    EXPECT_EQ(glitter->particles[0].position,
              glm::vec3(1.0f, 2.0f, 3.0f) + glm::vec3(0.1f, -0.0625f, 0.0f) / 1000.0f * 0.5f);
    EXPECT_EQ(glitter->particles[0].remaining, 99.5f);
}

TEST(GlitterEffect, InactiveChangesNothingNotEvenTheTimer)
{
    auto glitter = makeGlitter();
    std::srand(15);
    glitter->placeAt(0.0f, 0.0f, 0.0f);
    glitter->active = true;
    // One update below the spawn interval leaves 0.01 on the timer and no second particle.
    glitter->update(0.01f);
    glitter->active = false;
    const GlitterParticle before = glitter->particles[0];
    const float timer = glitter->spawnTimer;
    ASSERT_EQ(timer, 0.01f);

    const std::vector<int> r = drawsAfterSeed(15, 1);
    // 50 updates of 0.5 make 25 seconds, beyond the longest lifetime of 9.9, so a running effect
    // would have replaced the particle and spent draws.
    for (int i = 0; i < 50; ++i)
        glitter->update(0.5f);

    EXPECT_EQ(glitter->spawnTimer, timer);
    ASSERT_EQ(glitter->particles.size(), 1u);
    expectSame(glitter->particles[0], before, "while off");
    EXPECT_EQ(randomInt(), r[0]);
}
