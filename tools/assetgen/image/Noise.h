// Seeded gradient and cellular noise, the raw material of the procedural images.
#pragma once

#include <cstdint>

class Noise {
public:
    explicit Noise(uint32_t noiseSeed) : seed(noiseSeed) {}

    // Gradient noise with a lattice spacing of 1, roughly in -1..1.
    float gradient(float x, float y) const;
    // Sum of octaves of gradient noise, roughly in -1..1.
    float fbm(float x, float y, int octaves, float lacunarity = 2.0f, float gain = 0.5f) const;
    // Octaves of folded noise: sharp crests along thin lines, in 0..1.
    float ridged(float x, float y, int octaves) const;
    // Distance to the nearest and the second nearest jittered lattice point (one point per unit cell).
    void cellular(float x, float y, float& nearest, float& second, uint32_t* nearestId = nullptr) const;

private:
    uint32_t seed;
};
