// SplitMix64: tiny, well mixed, and fully defined by its seed.
#include "models/ScatterRandom.h"

// Advances a 64-bit state and scrambles it into 32-bit draws, so the seed and the number of
// earlier draws fix each result.
ScatterRandom::ScatterRandom(uint64_t seed) : state(seed) {}

uint32_t ScatterRandom::next()
{
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

float ScatterRandom::uniform(float low, float high)
{
    // The upper 24 bits fit a float exactly, so unit stays between 0 and 16777215/16777216.
    const float unit = static_cast<float>(next() >> 8) / 16777216.0f;
    return low + (high - low) * unit;
}
