// A small seeded generator for scattering model parts, the same sequence on every run and every platform.
#pragma once

#include <cstdint>

class ScatterRandom {
public:
    explicit ScatterRandom(uint64_t seed);

    uint32_t next();
    // Uniform in [low, high).
    float uniform(float low, float high);

private:
    uint64_t state;
};
