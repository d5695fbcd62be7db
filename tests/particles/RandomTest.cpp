// The shared random source: range and reproducibility.
#include "base/Random.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

// Replays the same seed twice, first through rand and then through randomInt, so a second rand per
// call would put the sequences out of step.
TEST(RandomInt, LowFifteenBitsOfOneRandEach)
{
    for (unsigned seed : {1u, 42u, 20261218u}) {
        std::srand(seed);
        std::vector<int> raw;
        for (int i = 0; i < 2000; ++i)
            raw.push_back(std::rand());
        std::srand(seed);
        for (int i = 0; i < 2000; ++i) {
            const int value = randomInt();
            ASSERT_EQ(value, raw[i] & 0x7FFF) << "seed " << seed << " draw " << i;
            ASSERT_GE(value, 0);
            ASSERT_LE(value, 32767);
        }
    }
}

TEST(RandomInt, ReachesBothEndsOfTheRange)
{
    std::srand(3);
    bool sawLow = false;
    bool sawHigh = false;
    // Each end is 16 values out of 32768, about one draw in 2048, so two million draws are ample
    // and the loop normally stops early.
    for (int i = 0; i < 2000000 && !(sawLow && sawHigh); ++i) {
        const int value = randomInt();
        sawLow = sawLow || value < 16;
        sawHigh = sawHigh || value > 32767 - 16;
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);
}
