// The choice of each step's sound: never the same twice running, every variant in use, a little off in pitch and
// level, and the same choices from the same seed.
#include "app/SceneSound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace {

std::vector<SceneSound::Step> hundredSteps(uint64_t seed)
{
    SeededRandom random(seed);
    std::vector<SceneSound::Step> steps;
    int previous = -1;
    for (int i = 0; i < 100; ++i) {
        steps.push_back(SceneSound::chooseStep(random, previous));
        previous = steps.back().variant;
    }
    return steps;
}

} // namespace

TEST(SceneSoundSteps, NeverRepeatAVariantAndRepeatTheirChoicesFromTheSeed)
{
    const std::vector<SceneSound::Step> steps = hundredSteps(7);
    std::set<int> used;
    std::set<float> pitches;
    for (size_t i = 0; i < steps.size(); ++i) {
        const SceneSound::Step& step = steps[i];
        ASSERT_GE(step.variant, 0);
        ASSERT_LT(step.variant, SceneSound::stepVariants);
        if (i > 0) {
            EXPECT_NE(step.variant, steps[i - 1].variant) << "step " << i;
        }
        EXPECT_NEAR(step.pitch, 1.0f, 0.03f);
        EXPECT_NEAR(20.0f * std::log10(step.level), 0.0f, 2.0f);
        used.insert(step.variant);
        pitches.insert(step.pitch);
    }
    EXPECT_EQ(used.size(), static_cast<size_t>(SceneSound::stepVariants));
    EXPECT_GT(pitches.size(), 90u);
    const std::vector<SceneSound::Step> again = hundredSteps(7);
    const std::vector<SceneSound::Step> other = hundredSteps(8);
    int same = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(again[i].variant, steps[i].variant);
        EXPECT_EQ(again[i].pitch, steps[i].pitch);
        EXPECT_EQ(again[i].level, steps[i].level);
        same += other[i].variant == steps[i].variant;
    }
    EXPECT_LT(same, 40) << "another seed chooses the same steps";
}
