// Spawning, ageing, replacement and topping up of an emitter, with a seeded generator and fixed frame times.
#include "base/Random.h"
#include "particles/ParticleEmitter.h"
#include "particles/ParticleSystem.h"
#include "SeededDraws.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// An emitter with nothing on the GPU: simulating needs no picture.
std::unique_ptr<ParticleEmitter> makeEmitter(float atlasDivisions)
{
    // These values suit most tests: a lifetime of 1000 keeps particles from expiring unless a test
    // shortens it, and a step of 0.05 is worth 0.05 / 0.1 * 10 = 5 new particles.
    auto emitter = std::make_unique<ParticleEmitter>(BillboardPicture{}, atlasDivisions);
    emitter->batchSize = 10;
    emitter->emitInterval = 0.1f;
    emitter->maxParticles = 100;
    emitter->lifetime = 1000.0f;
    return emitter;
}

// Fills the vector directly, past the limit and the top-up rule. Each particle spends draws, so a
// test that predicts draws must seed after calling this.
void addParticles(ParticleEmitter& emitter, int count)
{
    for (int i = 0; i < count; ++i)
        emitter.particles.push_back(emitter.spawnParticle());
}

}

TEST(ParticleEmitter, SpawnFollowsTheDrawsInOrder)
{
    auto emitter = makeEmitter(1.0f);
    emitter->position = glm::vec3(2.0f, -1.0f, 7.5f);
    // Each axis has its own range, so draws used in the wrong order would give different values.
    // On x a draw of 0 gives -0.06 and a draw of 32767 gives 0.06, added to the emitter's
    // position.
    emitter->spread = glm::vec3(0.06f, 0.5f, 0.08f);
    emitter->minSize = glm::vec2(0.2f, 0.03f);
    emitter->maxSize = glm::vec2(0.4f, 0.06f);
    emitter->transparency = 0.6f;

    const std::vector<int> r = drawsAfterSeed(77, 6);
    const Particle particle = emitter->spawnParticle();

    EXPECT_EQ(particle.position.x, 2.0f + uniformFromDraw(-0.06f, 0.06f, r[0]));
    EXPECT_EQ(particle.position.y, -1.0f + uniformFromDraw(-0.5f, 0.5f, r[1]));
    EXPECT_EQ(particle.position.z, 7.5f + uniformFromDraw(-0.08f, 0.08f, r[2]));
    EXPECT_EQ(particle.size.x, uniformFromDraw(0.2f, 0.4f, r[3]));
    EXPECT_EQ(particle.size.y, uniformFromDraw(0.03f, 0.06f, r[4]));
    EXPECT_EQ(particle.uvOffset, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(particle.age, 0.0f);
    EXPECT_EQ(particle.transparency, 0.6f);
    // Five draws and no more: the sixth is still the generator's next value.
    EXPECT_EQ(randomInt(), r[5]);
}

TEST(ParticleEmitter, NoSpreadAndEqualSizesGiveExactValues)
{
    auto emitter = makeEmitter(1.0f);
    emitter->position = glm::vec3(24.0f, 1.2f, 27.0f);
    // With no spread on x and z, and equal size limits, the range hi - lo is zero and the draw
    // drops out, so exact comparison holds for any draw. The y axis has a spread and is left
    // unchecked.
    emitter->spread = glm::vec3(0.0f, 0.3f, 0.0f);
    emitter->minSize = glm::vec2(0.25f, 0.7f);
    emitter->maxSize = glm::vec2(0.25f, 0.7f);
    std::srand(5);
    for (int i = 0; i < 500; ++i) {
        const Particle particle = emitter->spawnParticle();
        ASSERT_EQ(particle.position.x, 24.0f);
        ASSERT_EQ(particle.position.z, 27.0f);
        ASSERT_EQ(particle.size, glm::vec2(0.25f, 0.7f));
    }
}

TEST(ParticleEmitter, AtlasCellTakesTwoDrawsOnlyAboveOneDivision)
{
    struct Case {
        float divisions;
        int drawsSpent;
    };
    // Position takes three draws and size two; a column and a row add two more. Divisions of one
    // or less, even negative ones, count as a picture without an atlas.
    const Case cases[] = {{1.0f, 5}, {0.5f, 5}, {-3.0f, 5}, {1.5f, 7}, {4.0f, 7}};
    for (const Case& c : cases) {
        auto emitter = makeEmitter(c.divisions);
        // Eight draws, because the atlas cases look at index 7, the first value left after seven.
        const std::vector<int> r = drawsAfterSeed(123, 8);
        const Particle particle = emitter->spawnParticle();
        EXPECT_EQ(randomInt(), r[c.drawsSpent]) << c.divisions;
        if (c.divisions <= 1.0f) {
            EXPECT_EQ(particle.uvOffset, glm::vec2(0.0f, 0.0f)) << c.divisions;
        }
    }
}

TEST(ParticleEmitter, FourDivisionsPickColumnThenRow)
{
    auto emitter = makeEmitter(4.0f);
    // Draws 0 to 4 go to position and size, 5 picks the column and 6 the row. A draw of 6 gives 6
    // % 4 = 2 and so an offset of 0.5.
    const std::vector<int> r = drawsAfterSeed(9001, 7);
    const Particle particle = emitter->spawnParticle();
    EXPECT_EQ(particle.uvOffset.x, static_cast<float>(r[5] % 4) * 0.25f);
    EXPECT_EQ(particle.uvOffset.y, static_cast<float>(r[6] % 4) * 0.25f);
}

TEST(ParticleEmitter, AtlasOffsetStaysOnOneWholeCell)
{
    // Fractional divisions have fewer usable cells than their value suggests. At 2.5 a cell is 0.4
    // wide: offsets 0 and 0.4 fit, but 0.8 would reach 1.2, past the edge of the picture.
    for (float divisions : {1.5f, 2.0f, 2.5f, 3.0f, 4.0f, 8.0f}) {
        auto emitter = makeEmitter(divisions);
        const float cell = 1.0f / divisions;
        std::srand(31);
        bool movedOffOrigin = false;
        for (int i = 0; i < 400; ++i) {
            const glm::vec2 offset = emitter->spawnParticle().uvOffset;
            for (float o : {offset.x, offset.y}) {
                // Measured in cells, the offset must be a whole number; the tolerance allows for
                // rounding in the division.
                const float cells = o * divisions;
                ASSERT_NEAR(cells, std::round(cells), 1e-4) << divisions;
                ASSERT_GE(o, 0.0f) << divisions;
                ASSERT_LE(o + cell, 1.0f + 1e-6f) << divisions;
            }
            movedOffOrigin = movedOffOrigin || offset != glm::vec2(0.0f, 0.0f);
        }
        // Below two divisions there is no second whole cell to move to.
        EXPECT_EQ(movedOffOrigin, divisions >= 2.0f) << divisions;
    }
}

TEST(ParticleEmitter, InitialBatchMayExceedTheLimitAndTopUpThenAddsNothing)
{
    // With 1000 nothing expires; with 0.05 every particle is due in each step of 0.1. The count
    // must hold in both, so replacement neither trims the 50 down to the limit of 20 nor adds to
    // them.
    for (float lifetime : {1000.0f, 0.05f}) {
        auto emitter = makeEmitter(1.0f);
        emitter->batchSize = 50;
        emitter->maxParticles = 20;
        emitter->lifetime = lifetime;
        std::srand(2);
        emitter->emitInitialBatch();
        ASSERT_EQ(emitter->particles.size(), 50u);
        for (int i = 0; i < 40; ++i)
            emitter->update(0.1f);
        EXPECT_EQ(emitter->particles.size(), 50u) << "lifetime " << lifetime;
    }
}

TEST(ParticleEmitter, TopUpRule)
{
    struct Case {
        const char* what;
        int present;
        int batchSize;
        int maxParticles;
        float clockBefore;
        float dt;
        size_t after;
    };
    // Interval 0.1 throughout; the counts follow from n / batchSize, clock / that, and dt / 0.1 * batchSize.
    const Case cases[] = {
        {"fewer than a batch, first update", 3, 10, 100, 0.0f, 0.05f, 8},
        {"fewer than a batch, late", 3, 10, 100, 50.0f, 0.05f, 8},
        {"no time has passed", 3, 10, 100, 0.0f, 0.0f, 3},
        {"two batches, clock / 2 not above the interval", 20, 10, 100, 0.1f, 0.05f, 20},
        {"two batches, clock / 2 above the interval", 20, 10, 100, 0.2f, 0.05f, 25},
        {"capped by the room below the limit", 98, 10, 100, 100.0f, 0.05f, 100},
        {"at the limit", 100, 10, 100, 100.0f, 0.05f, 100},
        {"fraction dropped", 3, 10, 100, 1.0f, 0.019f, 4},
        {"no batch size", 3, 0, 100, 1.0f, 0.05f, 3},
        {"no batch size, empty, first update", 0, 0, 100, 0.0f, 0.05f, 0},
    };
    // The clock moves on by dt before it is compared. With 20 present, 20 / 10 = 2: a clock of 0.1
    // + 0.05 gives 0.075, not above 0.1, while 0.2 + 0.05 gives 0.125 and adds 5. With 3 present
    // the quotient is 0, and any time on the clock is enough. At 98 the 5 are cut to 2, and a step
    // of 0.019 is worth 1.9, cut to 1. A batch size of zero adds nothing, whatever the room.
    for (const Case& c : cases) {
        auto emitter = makeEmitter(1.0f);
        emitter->batchSize = c.batchSize;
        emitter->maxParticles = c.maxParticles;
        // Setting the clock directly stands for time already passed, without running updates that
        // would add particles of their own.
        emitter->clock = c.clockBefore;
        std::srand(8);
        addParticles(*emitter, c.present);
        emitter->update(c.dt);
        EXPECT_EQ(emitter->particles.size(), c.after) << c.what;
    }
}

TEST(ParticleEmitter, FewerThanABatchTopsUpInEveryUpdate)
{
    auto emitter = makeEmitter(1.0f);
    emitter->batchSize = 32;
    emitter->emitInterval = 0.5f;
    emitter->maxParticles = 100;
    std::srand(4);
    // dt / 0.5 * 32 = 4 particles per update, and n / 32 stays 0 up to the eighth update.
    for (size_t i = 1; i <= 8; ++i) {
        // 0.0625 and 0.5 are exact in binary, so no rounding can lose a particle. The eighth
        // update starts from 28, still less than a batch, and ends at 32.
        emitter->update(0.0625f);
        ASSERT_EQ(emitter->particles.size(), 4 * i);
    }
}

TEST(ParticleEmitter, FrameTooShortForAWholeParticleNeverAddsOne)
{
    auto emitter = makeEmitter(1.0f);
    emitter->batchSize = 10;
    emitter->emitInterval = 0.1f;
    std::srand(6);
    // 0.0099 / 0.1 * 10 = 0.99 particles per update, dropped each time.
    for (int i = 0; i < 5000; ++i)
        emitter->update(0.0099f);
    // The lost fractions are not saved up between updates, so at these settings steps under 0.01
    // leave the emitter empty for good.
    EXPECT_TRUE(emitter->particles.empty());
    // The clock runs on although nothing is added: 5000 * 0.0099 = 49.5. The tolerance covers the
    // rounding of that many float additions.
    EXPECT_NEAR(emitter->clock, 49.5f, 0.05f);
}

TEST(ParticleEmitter, ExpiredParticleReplacedAtTheEndInTheSameUpdate)
{
    auto emitter = makeEmitter(1.0f);
    // Starting at the limit rules out topping up, so a new particle can only be a replacement.
    emitter->maxParticles = 3;
    emitter->lifetime = 0.5f;
    emitter->position = glm::vec3(1.0f, 2.0f, 3.0f);
    emitter->drift = glm::vec3(-2.0f, 0.5f, 0.0f);
    // No seed is needed: the emitter is given no spread, and the checks below read no value that
    // depends on a draw.
    addParticles(*emitter, 3);
    emitter->particles[0].age = 0.0f;
    // After the step of 0.25 this one is exactly 0.5 old, equal to the lifetime, which already
    // counts as expired. The others reach 0.25 and 0.375 and live on.
    emitter->particles[1].age = 0.25f;
    emitter->particles[2].age = 0.125f;
    // The transparencies serve as labels, 10, 11 and 12, to follow each particle through the
    // reordering; a fresh one carries the emitter's 1.0.
    for (int i = 0; i < 3; ++i)
        emitter->particles[i].transparency = 10.0f + static_cast<float>(i);

    emitter->update(0.25f);

    ASSERT_EQ(emitter->particles.size(), 3u);
    EXPECT_EQ(emitter->particles[0].transparency, 10.0f);
    EXPECT_EQ(emitter->particles[0].age, 0.25f);
    // The third particle has moved up into the gap, so survivors keep their order.
    EXPECT_EQ(emitter->particles[1].transparency, 12.0f);
    EXPECT_EQ(emitter->particles[1].age, 0.375f);
    EXPECT_EQ(emitter->particles[2].transparency, 1.0f);
    EXPECT_EQ(emitter->particles[2].age, 0.0f);
    // The emitter moved first and the replacement sits on its new position; the others moved with it.
    EXPECT_EQ(emitter->position, glm::vec3(0.5f, 2.125f, 3.0f));
    EXPECT_EQ(emitter->particles[2].position, glm::vec3(0.5f, 2.125f, 3.0f));
    EXPECT_EQ(emitter->particles[0].position, glm::vec3(0.5f, 2.125f, 3.0f));
}

TEST(ParticleEmitter, LifetimeAtOrBelowTheFrameTimeReplacesEveryParticleAndReturns)
{
    struct Case {
        float lifetime;
        float dt;
    };
    // In the two cases with lifetime 0 a replacement of age 0 is itself due at once. An update
    // that kept looking until nothing was due would not return, so it must visit just the
    // particles present at its start.
    const Case cases[] = {{0.0f, 0.1f}, {0.1f, 0.1f}, {0.05f, 0.1f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        auto emitter = makeEmitter(1.0f);
        emitter->maxParticles = 5;
        emitter->lifetime = c.lifetime;
        addParticles(*emitter, 5);
        // A label that fresh particles do not have, so any survivor shows up.
        for (Particle& particle : emitter->particles)
            particle.transparency = 7.0f;
        // Taken after the particles are added, since adding them spends draws. Five replacements
        // of five draws use 25, and the 26th shows that no more were spent.
        const std::vector<int> r = drawsAfterSeed(19, 26);

        emitter->update(c.dt);

        ASSERT_EQ(emitter->particles.size(), 5u);
        for (const Particle& particle : emitter->particles) {
            EXPECT_EQ(particle.transparency, 1.0f) << c.lifetime << " " << c.dt;
            EXPECT_EQ(particle.age, 0.0f) << c.lifetime << " " << c.dt;
        }
        // One spawn of five draws per particle present at the start, no more.
        EXPECT_EQ(randomInt(), r[25]) << c.lifetime << " " << c.dt;
    }
}

TEST(ParticleEmitter, SteadyStateKeepsItsStorage)
{
    auto emitter = makeEmitter(4.0f);
    emitter->batchSize = 50;
    emitter->maxParticles = 100;
    emitter->lifetime = 0.3f;
    std::srand(12);
    emitter->emitInitialBatch();
    // Taken with 50 particles present, while the vector still has to grow to 100. From the seventh
    // update, when the clock passes 0.1, each step adds 0.016 / 0.1 * 50 = 8 until 98, then the
    // last 2. Neither that growth nor the replacements may move the storage.
    const Particle* storage = emitter->particles.data();
    for (int i = 0; i < 600; ++i) {
        emitter->update(0.016f);
        ASSERT_EQ(emitter->particles.data(), storage) << "update " << i;
    }
    EXPECT_EQ(emitter->particles.size(), 100u);
}

TEST(ParticleSystem, InitEmitsEveryBatchWhetherOrNotActive)
{
    auto smoke = makeEmitter(1.0f);
    auto flame = makeEmitter(4.0f);
    smoke->batchSize = 35;
    // A spread on x makes the first particle's position show which draw it was given.
    smoke->spread = glm::vec3(1.0f, 0.0f, 0.0f);
    flame->batchSize = 50;
    ParticleSystem system;
    // The system keeps plain pointers, and the emitters stay owned by this test. They are declared
    // before the system and so are destroyed after it.
    system.addEmitter(smoke.get());
    system.addEmitter(flame.get());
    ASSERT_EQ(system.emitters.size(), 2u);
    EXPECT_EQ(system.emitters[0], smoke.get());
    EXPECT_EQ(system.emitters[1], flame.get());
    EXPECT_FALSE(system.active);

    const std::vector<int> r = drawsAfterSeed(50, 1);
    system.init();

    EXPECT_EQ(smoke->particles.size(), 35u);
    EXPECT_EQ(flame->particles.size(), 50u);
    // The smoke emitter, added first, spent the first draw.
    EXPECT_EQ(smoke->particles[0].position.x, uniformFromDraw(-1.0f, 1.0f, r[0]));
}

TEST(ParticleSystem, InactiveSystemChangesNothing)
{
    auto emitter = makeEmitter(1.0f);
    emitter->position = glm::vec3(24.0f, 1.2f, 27.0f);
    emitter->drift = glm::vec3(-1.5f, -0.2f, 0.0f);
    // With this lifetime, a drift and steps of 0.5, a single update that got through would move
    // the emitter and replace all its particles.
    emitter->lifetime = 0.01f;
    ParticleSystem system;
    system.addEmitter(emitter.get());
    std::srand(3);
    system.init();
    const std::vector<Particle> before = emitter->particles;
    // Called for its seeding too: init has spent draws, and this puts the generator back at the
    // start, so the check for r[0] below covers the inactive updates alone.
    const std::vector<int> r = drawsAfterSeed(3, 1);

    for (int i = 0; i < 10; ++i)
        system.update(0.5f);

    EXPECT_EQ(emitter->clock, 0.0f);
    EXPECT_EQ(emitter->position, glm::vec3(24.0f, 1.2f, 27.0f));
    ASSERT_EQ(emitter->particles.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(emitter->particles[i].position, before[i].position);
        EXPECT_EQ(emitter->particles[i].age, before[i].age);
    }
    EXPECT_EQ(randomInt(), r[0]);

    // Switching the same system on shows that the flag alone held it back. Half a second of drift
    // takes x from 24 to 23.25.
    system.active = true;
    system.update(0.5f);
    EXPECT_EQ(emitter->clock, 0.5f);
    EXPECT_EQ(emitter->position, glm::vec3(24.0f, 1.2f, 27.0f) + glm::vec3(-1.5f, -0.2f, 0.0f) * 0.5f);
}
