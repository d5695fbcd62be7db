// Frame timing across a counter wrap and a long stall.
#include "app/FrameClock.h"

#include <gtest/gtest.h>

// A long stall gives one large frame time, as long as it was; a wrap of the counter is harmless.
TEST(FrameClock, DifferenceOfTheWholeCounter)
{
    struct Case {
        uint64_t frequency;
        uint64_t previous;
        uint64_t now;
        float seconds;
    };
    const Case cases[] = {
        {1000000, 1000, 17667, 0.016667f},
        {1000000, 5, 5, 0.0f},
        {1000000, 0xFFFFFFFFFFFFFF00u, 0x3F81u, 0.016513f}, // wraps between the two frames
        {1000000, 0xFFFFFFFFFFFFFFFFu, 0u, 0.000001f},
        {1000000, 0xFFFFFF00u, 0x100003F81u, 0.016513f}, // crosses 2^32
        {1000000000, 1000, 1000 + 5000000000u, 5.0f},     // a 5 s stall of a 1 GHz counter
        {1000000000, 0xFFFFFFFFu, 0xFFFFFFFFu + 60000000000u, 60.0f},
    };
    for (const Case& c : cases) {
        const FrameClock clock(c.frequency);
        EXPECT_NEAR(clock.secondsBetween(c.previous, c.now), c.seconds, c.seconds * 1e-6 + 1e-6)
            << c.previous << " -> " << c.now;
    }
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
