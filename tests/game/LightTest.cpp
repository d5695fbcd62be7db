// The torch flicker's steps and band, and the spell light's externally driven values.
#include "base/Random.h"
#include "game/SpellLight.h"
#include "game/TorchLight.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Seeds the generator so that its next shared draw reduced to 0..99 is the wanted value.
void seedForDraw(int wanted)
{
    for (unsigned seed = 1;; ++seed) {
        std::srand(seed);
        if (randomInt() % 100 == wanted) {
            std::srand(seed);
            return;
        }
    }
}

} // namespace

TEST(TorchLight, Defaults)
{
    game::TorchLight torch;
    EXPECT_EQ(torch.getPosition(), glm::vec4(1.0f));
    EXPECT_EQ(torch.getColor(), glm::vec3(1.0f));
    EXPECT_EQ(torch.getAuxiliary(), glm::vec4(1.0f));
    EXPECT_EQ(torch.getPower(), 0.0f);
}

TEST(TorchLight, FlickerStepFollowsTheDraw)
{
    struct Case { int draw; float start; float expected; };
    const Case cases[] = {
        {50, 4.5f, 4.5f},
        {0, 4.5f, 4.375f},
        {99, 4.5f, 4.6225f},
        {25, 4.5f, 4.4375f},
        // Steps that would leave the band stop at its bounds.
        {99, 4.95f, 5.0f},
        {0, 4.05f, 4.0f},
        // A start outside the band is pulled to the nearer bound.
        {50, 7.0f, 5.0f},
        {50, 1.0f, 4.0f},
        {99, 3.0f, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "draw " << c.draw << " start " << c.start);
        game::TorchLight torch;
        torch.basePower = 4.5f;
        torch.power = c.start;
        seedForDraw(c.draw);
        torch.update(0.016f);
        EXPECT_NEAR(torch.getPower(), c.expected, 1e-5f);
    }
}

TEST(TorchLight, StaysWithinHalfAUnitOfItsBase)
{
    game::TorchLight torch;
    torch.basePower = 4.5f;
    torch.power = 4.5f;
    std::srand(1234);
    for (int frame = 0; frame < 5000; ++frame) {
        torch.update(0.0f);
        ASSERT_GE(torch.power, 4.0f);
        ASSERT_LE(torch.power, 5.0f);
        // The shadow faces are drawn for this reach and kept: no flicker may pass it.
        ASSERT_EQ(torch.getGreatestPower(), 5.0f);
    }
}

TEST(TorchLight, RunsOfHighOrLowDrawsPinItAtTheBounds)
{
    struct Case { int draw; float bound; };
    for (const Case& c : {Case{99, 5.0f}, Case{0, 4.0f}}) {
        game::TorchLight torch;
        torch.basePower = 4.5f;
        torch.power = 4.5f;
        for (int frame = 0; frame < 12; ++frame) {
            seedForDraw(c.draw);
            torch.update(0.0f);
        }
        EXPECT_FLOAT_EQ(torch.power, c.bound) << "draw " << c.draw;
    }
}

// A seeded run flickers by the shared generator's draws, the same on every C library.
TEST(TorchLight, DrawsThroughTheSharedGenerator)
{
    std::srand(77);
    std::vector<int> draws;
    for (int frame = 0; frame < 200; ++frame)
        draws.push_back(randomInt() % 100);
    game::TorchLight torch;
    torch.basePower = 4.5f;
    torch.power = 4.5f;
    float expected = 4.5f;
    std::srand(77);
    for (int draw : draws) {
        torch.update(0.016f);
        expected = std::max(std::min(expected + (static_cast<float>(draw) / 400.0f - 0.125f), 5.0f), 4.0f);
        ASSERT_FLOAT_EQ(torch.power, expected);
    }
}

TEST(SpellLight, OwnerSetsEverythingAndUpdateKeepsIt)
{
    game::SpellLight spell;
    EXPECT_EQ(spell.getPosition(), glm::vec4(0.0f));
    EXPECT_EQ(spell.getColor(), glm::vec3(0.0f));
    EXPECT_EQ(spell.getAuxiliary(), glm::vec4(0.0f));
    spell.position = glm::vec4(3.0f, 1.2f, 6.0f, 1.0f);
    spell.color = glm::vec3(0.5f, 0.6f, 1.0f);
    spell.auxiliary = glm::vec4(2.0f);
    spell.power = 3.0f;
    spell.update(1.0f);
    EXPECT_EQ(spell.getPosition(), glm::vec4(3.0f, 1.2f, 6.0f, 1.0f));
    EXPECT_EQ(spell.getColor(), glm::vec3(0.5f, 0.6f, 1.0f));
    EXPECT_EQ(spell.getAuxiliary(), glm::vec4(2.0f));
    EXPECT_EQ(spell.getPower(), 3.0f);
}
