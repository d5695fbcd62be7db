// The choice of each step's sound: never the same twice running, every variant in use, a little off in pitch and
// level, and the same choices from the same seed; and a sound folder of the twelve files made before still plays.
#include "app/SceneSound.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<SceneSound::Step> hundredSteps(uint64_t seed, int variants = SceneSound::stepVariants)
{
    SeededRandom random(seed);
    std::vector<SceneSound::Step> steps;
    int previous = -1;
    for (int i = 0; i < 100; ++i) {
        steps.push_back(SceneSound::chooseStep(random, previous, variants));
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

// The run tree's sound folder as it was before the other four steps, the crackles and the drips: the sound reads it,
// plays its loops, and its steps choose among four, never twice the same.
TEST(SceneSoundSteps, ASoundFolderOfTheTwelveOlderFilesStillPlays)
{
    const std::filesystem::path here = std::filesystem::current_path();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dungeon-older-sounds-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "assets/sound");
    for (const char* name : {"footstep_1", "footstep_2", "footstep_3", "footstep_4", "turn", "bump", "torch_loop",
                             "fireball_loop", "spell_cast", "spell_end", "chime", "ambience_loop"})
        std::filesystem::copy_file(here / "assets/sound" / (std::string(name) + ".wav"),
                                   folder / "assets/sound" / (std::string(name) + ".wav"));
    std::filesystem::current_path(folder);
    std::vector<int16_t> mixed(2 * 22050);
    bool silent = true;
    {
        SceneSound sound(SceneSound::Output::Offline, 1.0f);
        silent = sound.silent();
        sound.mix(mixed.data(), 22050);
    }
    std::filesystem::current_path(here);
    std::filesystem::remove_all(folder);
    EXPECT_FALSE(silent);
    EXPECT_TRUE(std::any_of(mixed.begin(), mixed.end(), [](int16_t s) { return s != 0; }));
    const std::vector<SceneSound::Step> steps = hundredSteps(3, 4);
    for (size_t i = 1; i < steps.size(); ++i) {
        EXPECT_LT(steps[i].variant, 4);
        EXPECT_NE(steps[i].variant, steps[i - 1].variant);
    }
}
