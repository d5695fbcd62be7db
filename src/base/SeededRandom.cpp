// A small seeded random generator, the same sequence everywhere, for the generated assets and the sound.
#include "base/SeededRandom.h"

uint64_t SeededRandom::next()
{
    // splitmix64: every seed, even 0, gives a well-spread sequence.
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float SeededRandom::uniform(float low, float high)
{
    const float unit = static_cast<float>(next() >> 40) / static_cast<float>(1u << 24);
    return low + (high - low) * unit;
}

int SeededRandom::range(int low, int high)
{
    const uint64_t span = static_cast<uint64_t>(high - low) + 1;
    return low + static_cast<int>(next() % span);
}

uint32_t hashCell(uint32_t seed, int32_t x, int32_t y)
{
    uint32_t h = seed * 0x27D4EB2Du;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float hashUnit(uint32_t seed, int32_t x, int32_t y)
{
    return static_cast<float>(hashCell(seed, x, y) >> 8) / static_cast<float>(1u << 24);
}
