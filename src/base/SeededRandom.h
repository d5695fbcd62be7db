// SplitMix64, seeded: the same sequence everywhere, for the procedural images, the scattered model parts and the
// sound's run-time choices.
#pragma once

#include <cstdint>

class SeededRandom {
public:
    explicit SeededRandom(uint64_t seed) : state(seed) {}

    uint64_t next();
    // Uniform in [low, high).
    float uniform(float low, float high);
    // Uniform in [low, high], both inclusive.
    int range(int low, int high);

private:
    uint64_t state;
};

// A well-mixed 32-bit hash of a seed and two lattice coordinates.
uint32_t hashCell(uint32_t seed, int32_t x, int32_t y);
// The hash mapped to [0, 1).
float hashUnit(uint32_t seed, int32_t x, int32_t y);
