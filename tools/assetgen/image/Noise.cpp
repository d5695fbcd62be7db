// Seeded gradient and cellular noise.
#include "image/Noise.h"

#include "base/SeededRandom.h"

#include <cmath>

namespace {

// Truncation corrected for negative values: much cheaper than a call to floor.
int32_t floorToInt(float v)
{
    const int32_t i = static_cast<int32_t>(v);
    // The cast drops the fraction towards zero, so -1.25 becomes -1, which lies above the input
    // and is lowered to -2. An exact -2.0 stays -2. The input must fit in int32_t, or the cast is
    // undefined.
    return v < static_cast<float>(i) ? i - 1 : i;
}

// Slope and curvature are both zero at t = 0 and t = 1, so neighbouring cells join without a
// visible crease.
float fade(float t)
{
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// A cheap lattice hash; the noise needs spread, not cryptographic quality.
inline uint32_t latticeHash(uint32_t seed, int32_t x, int32_t y)
{
    // The casts to unsigned let negative coordinates wrap in a defined way, so the lattice
    // continues across zero.
    uint32_t h = seed ^ (static_cast<uint32_t>(x) * 0x8DA6B343u) ^ (static_cast<uint32_t>(y) * 0xD8163841u);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Dot product of the corner's hashed direction with the offset from that corner, hence zero at the
// corner itself.
float cornerGradient(uint32_t seed, int32_t ix, int32_t iy, float dx, float dy)
{
    // Sixteen evenly spread directions keep the noise free of axis-aligned streaks.
    static const float directions[16][2] = {
        {1.0f, 0.0f}, {0.9239f, 0.3827f}, {0.7071f, 0.7071f}, {0.3827f, 0.9239f},
        {0.0f, 1.0f}, {-0.3827f, 0.9239f}, {-0.7071f, 0.7071f}, {-0.9239f, 0.3827f},
        {-1.0f, 0.0f}, {-0.9239f, -0.3827f}, {-0.7071f, -0.7071f}, {-0.3827f, -0.9239f},
        {0.0f, -1.0f}, {0.3827f, -0.9239f}, {0.7071f, -0.7071f}, {0.9239f, -0.3827f}};
    const float* d = directions[(latticeHash(seed, ix, iy) >> 7) & 15u];
    return d[0] * dx + d[1] * dy;
}

} // namespace

float Noise::gradient(float x, float y) const
{
    const int32_t ix = floorToInt(x);
    const int32_t iy = floorToInt(y);
    const float dx = x - static_cast<float>(ix);
    const float dy = y - static_cast<float>(iy);
    // Each offset is measured from its own corner, so the right and lower corners subtract 1.
    const float n00 = cornerGradient(seed, ix, iy, dx, dy);
    const float n10 = cornerGradient(seed, ix + 1, iy, dx - 1.0f, dy);
    const float n01 = cornerGradient(seed, ix, iy + 1, dx, dy - 1.0f);
    const float n11 = cornerGradient(seed, ix + 1, iy + 1, dx - 1.0f, dy - 1.0f);
    const float u = fade(dx);
    const float v = fade(dy);
    const float top = n00 + (n10 - n00) * u;
    const float bottom = n01 + (n11 - n01) * u;
    // With unit directions the blend peaks near 0.707 at a cell's centre; 1.4 stretches that to
    // about 0.99.
    return (top + (bottom - top) * v) * 1.4f;
}

float Noise::fbm(float x, float y, int octaves, float lacunarity, float gain) const
{
    float sum = 0.0f;
    float amplitude = 1.0f;
    float norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // Each octave is shifted so that the lattice origins do not line up.
        sum += amplitude * Noise(seed + 101u * static_cast<uint32_t>(i)).gradient(x + 17.3f * i, y - 9.1f * i);
        norm += amplitude;
        amplitude *= gain;
        x *= lacunarity;
        y *= lacunarity;
    }
    // Dividing by the summed amplitudes keeps the range independent of the octave count: three
    // octaves at gain 0.5 divide by 1.75. At least one octave is needed, or this is 0 / 0.
    return sum / norm;
}

float Noise::ridged(float x, float y, int octaves) const
{
    float sum = 0.0f;
    float amplitude = 1.0f;
    float norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // Folding turns the noise's zero crossings into crests of 1, and squaring below narrows
        // them: 0.9 keeps 0.81, but 0.5 only 0.25.
        const float n = 1.0f - std::fabs(Noise(seed + 313u * static_cast<uint32_t>(i)).gradient(x, y));
        sum += amplitude * n * n;
        norm += amplitude;
        amplitude *= 0.5f;
        x *= 2.0f;
        y *= 2.0f;
    }
    return sum / norm;
}

void Noise::cellular(float x, float y, float& nearest, float& second, uint32_t* nearestId) const
{
    const int32_t cx = floorToInt(x);
    const int32_t cy = floorToInt(y);
    nearest = 1e9f;
    second = 1e9f;
    for (int32_t j = cy - 1; j <= cy + 1; ++j) {
        for (int32_t i = cx - 1; i <= cx + 1; ++i) {
            const uint32_t h = latticeHash(seed, i, j);
            // The hash's low half places the point across its cell and the high half down it, each
            // in steps of 1/65536.
            const float px = i + static_cast<float>(h & 0xFFFFu) / 65536.0f;
            const float py = j + static_cast<float>(h >> 16) / 65536.0f;
            // Squared distances order the points just as well, so the roots wait until the end.
            const float d = (px - x) * (px - x) + (py - y) * (py - y);
            if (d < nearest) {
                // The former nearest must move to second before it is overwritten.
                second = nearest;
                nearest = d;
                if (nearestId != nullptr)
                    *nearestId = h;
            } else if (d < second) {
                second = d;
            }
        }
    }
    nearest = std::sqrt(nearest);
    second = std::sqrt(second);
}
