// Frame timing from SDL's performance counter, whose whole 64-bit readings are differenced.
#pragma once

#include <cstdint>

class FrameClock {
public:
    // Seconds-per-tick is formed once, in single precision, from the low 32 bits of the counter frequency.
    explicit FrameClock(uint64_t frequency);

    // The time between two counter readings; a counter that wraps between them still gives the right difference.
    float secondsBetween(uint64_t previous, uint64_t now) const;

    double secondsPerTick;
};
