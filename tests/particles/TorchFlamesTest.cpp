// Torch flames: lifetimes, replacement at the respawn point and the atlas frame, with a seeded generator.
#include "base/Random.h"
#include "particles/TorchFlames.h"
#include "SeededDraws.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Flames with nothing on the GPU: simulating needs no picture.
std::unique_ptr<TorchFlames> makeFlames()
{
    return std::make_unique<TorchFlames>(BillboardPicture{});
}

// The same sum as in the flames, done in double and rounded once so that exact comparison holds.
// It puts a new flame just under its full lifetime, and one with lifetime 0 just below zero.
float startingRemaining(float lifetime)
{
    return static_cast<float>(static_cast<double>(lifetime) - 0.000001);
}

}

TEST(TorchFlames, AddFlameDrawsOneOfFiveLifetimes)
{
    auto torch = makeFlames();
    EXPECT_TRUE(torch->flames.empty());
    // One draw is spent per flame: 13 % 5 = 3 gives a lifetime of 0.3, out of 0 to 0.4 in steps of
    // 0.1. The second draw must be left over.
    const std::vector<int> r = drawsAfterSeed(21, 2);
    torch->addFlame(4.1f, 2.0f, 15.0f);

    ASSERT_EQ(torch->flames.size(), 1u);
    const Flame& flame = torch->flames[0];
    EXPECT_EQ(flame.position, glm::vec3(4.1f, 2.0f, 15.0f));
    EXPECT_EQ(torch->respawnPoint, glm::vec3(4.1f, 2.0f, 15.0f));
    EXPECT_EQ(flame.lifetime, static_cast<float>(r[0] % 5) / 10.0f);
    EXPECT_EQ(flame.remaining, startingRemaining(flame.lifetime));
    EXPECT_EQ(randomInt(), r[1]);
}

TEST(TorchFlames, LifetimeZeroIsReplacedInTheNextUpdate)
{
    // A step of zero is enough, because the flame starts with less than nothing remaining.
    for (float dt : {0.0f, 0.016f}) {
        auto torch = makeFlames();
        const unsigned seed = seedWhoseFirstDraw([](int r) { return r % 5 == 0; });
        const std::vector<int> r = drawsAfterSeed(seed, 2);
        torch->addFlame(1.0f, 2.0f, 3.0f);
        ASSERT_EQ(torch->flames[0].remaining, static_cast<float>(0.0 - 0.000001));

        torch->update(dt);

        ASSERT_EQ(torch->flames.size(), 1u);
        // Replacements use another formula than added flames: % 20 / 25 gives 0 to 0.76 in steps
        // of 0.04. The new flame keeps its full starting value, so it is not aged in the update
        // that makes it.
        const float lifetime = static_cast<float>(r[1] % 20) / 25.0f;
        EXPECT_EQ(torch->flames[0].lifetime, lifetime) << dt;
        EXPECT_EQ(torch->flames[0].remaining, startingRemaining(lifetime)) << dt;
        EXPECT_EQ(torch->flames[0].position, glm::vec3(1.0f, 2.0f, 3.0f)) << dt;
    }
}

TEST(TorchFlames, RemainingExactlyZeroStaysForThatUpdate)
{
    auto torch = makeFlames();
    std::srand(22);
    torch->addFlame(0.0f, 0.0f, 0.0f);
    torch->flames[0].lifetime = 0.5f;
    // 0.25 - 0.25 is exactly zero. A flame goes when its remaining time falls below zero, unlike a
    // glitter particle, which goes on reaching it.
    torch->flames[0].remaining = 0.25f;

    torch->update(0.25f);
    ASSERT_EQ(torch->flames.size(), 1u);
    EXPECT_EQ(torch->flames[0].lifetime, 0.5f);
    EXPECT_EQ(torch->flames[0].remaining, 0.0f);
    EXPECT_EQ(torch->flames[0].frame(), 0.0f);

    // Seeds again between the updates, so the replacement's lifetime comes from the first draw of
    // this seed.
    const std::vector<int> r = drawsAfterSeed(23, 1);
    torch->update(0.001f);
    ASSERT_EQ(torch->flames.size(), 1u);
    EXPECT_EQ(torch->flames[0].lifetime, static_cast<float>(r[0] % 20) / 25.0f);
}

TEST(TorchFlames, ReplacementsBurnAtTheLastAddedPoint)
{
    auto torch = makeFlames();
    std::srand(24);
    const glm::vec3 first(4.1f, 2.0f, 15.0f);
    const glm::vec3 second(-3.0f, 1.5f, 6.0f);
    torch->addFlame(first.x, first.y, first.z);
    torch->addFlame(second.x, second.y, second.z);
    EXPECT_EQ(torch->respawnPoint, second);
    // Long times, written over whatever the draws gave, keep both flames alive through the first
    // update.
    torch->flames[0].remaining = 10.0f;
    torch->flames[1].remaining = 20.0f;

    torch->update(1.0f);
    ASSERT_EQ(torch->flames.size(), 2u);
    EXPECT_EQ(torch->flames[0].position, first);
    EXPECT_EQ(torch->flames[1].position, second);

    // The first flame burns out: it leaves its place and its replacement joins at the end, at the second point.
    torch->flames[0].remaining = 0.5f;
    torch->update(1.0f);
    ASSERT_EQ(torch->flames.size(), 2u);
    // The second flame now comes first: 20 - 1 - 1 = 18.
    EXPECT_EQ(torch->flames[0].remaining, 18.0f);
    EXPECT_EQ(torch->flames[1].position, second);
    // The longest replacement lifetime is 19 / 25 = 0.76.
    EXPECT_LT(torch->flames[1].lifetime, 0.8f);

    // 500 steps of 0.05 make 25 seconds, more than the 18 left, so the older flame is replaced as
    // well and the count must still hold at two.
    for (int i = 0; i < 500; ++i) {
        torch->update(0.05f);
        ASSERT_EQ(torch->flames.size(), 2u);
    }
    EXPECT_EQ(torch->flames[0].position, second);
    EXPECT_EQ(torch->flames[1].position, second);
}

TEST(TorchFlames, NoFlameNoWork)
{
    auto torch = makeFlames();
    const std::vector<int> r = drawsAfterSeed(25, 1);
    torch->update(1.0f);
    EXPECT_TRUE(torch->flames.empty());
    EXPECT_EQ(randomInt(), r[0]);
}

TEST(TorchFlames, ReplacementsDueAtOnceStillLetTheUpdateReturn)
{
    // A seed whose second draw gives the replacement lifetime 0, so it is due again the moment it is made.
    unsigned seed = 1;
    for (;; ++seed) {
        // Index 1, because addFlame spends the first draw.
        if (drawsAfterSeed(seed, 2)[1] % 20 == 0)
            break;
    }
    auto torch = makeFlames();
    std::srand(seed);
    torch->addFlame(0.0f, 0.0f, 0.0f);
    // Makes the flame due whatever lifetime its own draw gave.
    torch->flames[0].remaining = -1.0f;

    torch->update(0.0f);
    ASSERT_EQ(torch->flames.size(), 1u);
    EXPECT_EQ(torch->flames[0].lifetime, 0.0f);
    // The replacement is due as well but stays until the next update. Replacing it within the same
    // one could go on for as long as the draws kept giving 0.
    EXPECT_EQ(torch->flames[0].remaining, startingRemaining(0.0f));

    // Besides predicting the lifetime, this call seeds the generator for the update that follows.
    const float lifetime = static_cast<float>(drawsAfterSeed(seed + 1000, 1)[0] % 20) / 25.0f;
    torch->update(0.0f);
    ASSERT_EQ(torch->flames.size(), 1u);
    EXPECT_EQ(torch->flames[0].lifetime, lifetime);
}

TEST(Flame, FrameFollowsTheRemainingShare)
{
    struct Case {
        float lifetime;
        float remaining;
        float frame;
    };
    // The values match remaining / lifetime * 4 rounded down: 0.2 / 0.4 gives 2, and 0.0999 / 0.4
    // gives 0.999, so 0. A new flame comes to just under 4 and shows cell 3; a full share would
    // give 4, past the last cell. Lifetime 0 must give 0 although the share would divide by zero.
    const Case cases[] = {
        {0.4f, startingRemaining(0.4f), 3.0f},
        {0.04f, startingRemaining(0.04f), 3.0f},
        {0.76f, startingRemaining(0.76f), 3.0f},
        {0.4f, 0.2f, 2.0f},
        {0.4f, 0.1f, 1.0f},
        {0.4f, 0.0999f, 0.0f},
        {0.4f, 0.0000001f, 0.0f},
        {0.4f, 0.0f, 0.0f},
        {0.0f, startingRemaining(0.0f), 0.0f},
    };
    for (const Case& c : cases) {
        Flame flame;
        flame.lifetime = c.lifetime;
        flame.remaining = c.remaining;
        EXPECT_EQ(flame.frame(), c.frame) << c.lifetime << " " << c.remaining;
    }
}

TEST(Flame, EveryNewFlameShowsTheLastCell)
{
    // Covers the replacement lifetimes 0.04 to 0.76. It starts at 1 because a flame with lifetime
    // 0 shows cell 0 instead.
    for (int m = 1; m < 20; ++m) {
        Flame flame;
        flame.lifetime = static_cast<float>(m) / 25.0f;
        flame.remaining = startingRemaining(flame.lifetime);
        EXPECT_EQ(flame.frame(), 3.0f) << flame.lifetime;
    }
    // The same for the lifetimes addFlame can draw, 0.1 to 0.4.
    for (int m = 1; m < 5; ++m) {
        Flame flame;
        flame.lifetime = static_cast<float>(m) / 10.0f;
        flame.remaining = startingRemaining(flame.lifetime);
        EXPECT_EQ(flame.frame(), 3.0f) << flame.lifetime;
    }
}
