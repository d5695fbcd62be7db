// Frame timing across a counter wrap.
#include "app/FrameClock.h"

#include <gtest/gtest.h>

TEST(FrameClock, DifferenceIsTakenModulo32Bits)
{
    const FrameClock clock(1000000);
    struct Case {
        uint32_t previous;
        uint32_t now;
        float seconds;
    };
    const Case cases[] = {
        {1000, 17667, 0.016667f},
        {0xFFFFFF00u, 0x00003F81u, 0.016513f}, // wraps between the two frames
        {0xFFFFFFFFu, 0u, 0.000001f},
        {5, 5, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(clock.secondsBetween(c.previous, c.now), c.seconds, 1e-6) << c.previous << " -> " << c.now;
}

TEST(FrameClock, OnlyTheLow32BitsOfTheFrequencyCount)
{
    const FrameClock clock((uint64_t{1} << 32) + 1000);
    EXPECT_NEAR(clock.secondsPerTick, 1.0 / 1000.0, 1e-9);
}

TEST(FrameClock, ReciprocalIsSinglePrecision)
{
    const FrameClock clock(3);
    EXPECT_EQ(clock.secondsPerTick, static_cast<double>(1.0f / 3.0f));
}
