// Frame timing from SDL's performance counter.
#include "app/FrameClock.h"

FrameClock::FrameClock(uint64_t frequency)
    : secondsPerTick(1.0f / static_cast<float>(static_cast<uint32_t>(frequency)))
{
}

float FrameClock::secondsBetween(uint32_t previous, uint32_t now) const
{
    const uint32_t ticks = now - previous;
    return static_cast<float>(static_cast<double>(ticks) * secondsPerTick);
}
