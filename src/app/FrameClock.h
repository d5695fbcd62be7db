// Frame timing from SDL's performance counter, taken as 32-bit values so that a wrap between frames is harmless.
#pragma once

#include <cstdint>

class FrameClock {
public:
    // Seconds-per-tick is formed once, in single precision, from the counter frequency.
    explicit FrameClock(uint64_t frequency);

    // The time between two counter readings; the tick difference is taken modulo 2^32.
    float secondsBetween(uint32_t previous, uint32_t now) const;

    double secondsPerTick;
};
