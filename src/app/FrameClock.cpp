// Frame timing from SDL's performance counter.
#include "app/FrameClock.h"

FrameClock::FrameClock(uint64_t frequency)
    : secondsPerTick(1.0f / static_cast<float>(static_cast<uint32_t>(frequency)))
{
}

float FrameClock::secondsBetween(uint64_t previous, uint64_t now) const
{
    // A 1 GHz counter passes 2^32 ticks in 4.3 s, so a difference of the low 32 bits would shorten a long stall.
    const uint64_t ticks = now - previous;
    return static_cast<float>(static_cast<double>(ticks) * secondsPerTick);
}
