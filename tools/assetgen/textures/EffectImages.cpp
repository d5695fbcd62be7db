// Painters of the billboard effects' images.
#include "textures/EffectImages.h"

#include "image/Color.h"
#include "image/Noise.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float pi = 3.14159265f;

struct FlameShape {
    // Height of the flame in pixels and its widest half-width.
    float height;
    float width;
    // Sideways lean of the tip in pixels.
    float sway;
    // Where the frame lies in its flicker cycle, 0..1.
    float phase;
    uint32_t seed;
};

// One tongue of flame: a teardrop, round below its base, widest low down and drawn out to a point.
// Above 0 inside, 1 on its axis. Coordinates in pixels from the tongue's base.
float tongue(float x, float up, float height, float width)
{
    const float s = (up / height + 0.22f) / 1.22f;
    if (s <= 0.0f || s >= 1.0f)
        return -1.0f;
    const float profile = std::sqrt(s) * std::pow(1.0f - s, 1.4f) / 0.34f;
    return 1.0f - std::fabs(x) / std::max(width * profile, 0.01f);
}

// A flame's density at a point: a main tongue with two smaller ones beside it, all bent by turbulence.
// Coordinates in pixels, x from the flame's axis and up from its base.
float flameDensity(const FlameShape& flame, float x, float up)
{
    const Noise turbulence(flame.seed);
    // Sampling the noise on a circle makes the cycle close on itself.
    const float ox = 2.5f * std::cos(2.0f * pi * flame.phase);
    const float oy = 2.5f * std::sin(2.0f * pi * flame.phase);
    const float rise = std::clamp(up / flame.height, 0.0f, 1.2f);
    const float bend = flame.sway * rise * rise + 7.0f * rise * turbulence.fbm(x / 16.0f + ox, up / 14.0f + oy, 2);
    const float xs = x - bend;
    const float side = 0.55f + 0.25f * std::sin(2.0f * pi * flame.phase + 1.3f);
    float density = tongue(xs, up, flame.height, flame.width);
    // The side tongues are thinner flames without a white core of their own.
    density = std::max(density, 0.7f * tongue(xs + flame.width * 0.45f, up + 2.0f, flame.height * side, flame.width * 0.55f));
    density = std::max(density, 0.7f * tongue(xs - flame.width * 0.45f, up + 2.0f, flame.height * (1.15f - side), flame.width * 0.55f));
    density += 0.35f * (0.3f + rise) * turbulence.fbm(xs / 6.0f + oy, up / 8.0f - ox, 3);
    return density;
}

Color flameColor(float density, float rise)
{
    const Color red = Color(0.8f, 0.16f, 0.03f);
    const Color orange = Color(1.0f, 0.46f, 0.07f);
    const Color yellow = Color(1.0f, 0.8f, 0.3f);
    const Color white = Color(1.0f, 0.96f, 0.82f);
    Color c = mix(red, orange, smoothstep(0.0f, 0.3f, density));
    c = mix(c, yellow, smoothstep(0.3f, 0.65f, density) * (1.0f - 0.6f * rise));
    return mix(c, white, smoothstep(0.65f, 0.95f, density) * (1.0f - 1.2f * rise));
}

} // namespace

Picture paintFlameAtlas()
{
    const int side = flameCellSize * flameAtlasCells;
    Picture image(side, side);
    for (int row = 0; row < flameAtlasCells; ++row) {
        for (int column = 0; column < flameAtlasCells; ++column) {
            FlameShape flame;
            flame.phase = static_cast<float>(column) / flameAtlasCells;
            flame.seed = 600u + static_cast<uint32_t>(row);
            // Every row flickers through one cycle: height and lean swing with the phase.
            flame.height = 38.0f + 2.0f * row + 6.0f * std::sin(2.0f * pi * flame.phase + row);
            flame.width = 15.0f + 2.0f * std::cos(2.0f * pi * flame.phase * 2.0f + row);
            flame.sway = 8.0f * std::sin(2.0f * pi * flame.phase + 1.7f * row);
            const float baseX = flameCellSize * 0.5f;
            const float baseY = flameCellSize * 0.72f;
            for (int y = 0; y < flameCellSize; ++y) {
                for (int x = 0; x < flameCellSize; ++x) {
                    // Two samples per axis smooth the outline.
                    float alpha = 0.0f;
                    Color color;
                    for (int sy = 0; sy < 2; ++sy) {
                        for (int sx = 0; sx < 2; ++sx) {
                            const float px = x + 0.25f + 0.5f * sx - baseX;
                            const float up = baseY - (y + 0.25f + 0.5f * sy);
                            const float density = flameDensity(flame, px, up);
                            const float rise = std::clamp(up / flame.height, 0.0f, 1.0f);
                            // A solid body with a faint glow around it.
                            const float a = std::max(smoothstep(0.0f, 0.3f, density), 0.3f * smoothstep(-0.35f, 0.0f, density) * (1.0f - rise)) * (1.0f - 0.25f * rise);
                            alpha += a * 0.25f;
                            color = color + flameColor(density, rise) * 0.25f;
                        }
                    }
                    // The cell's border stays clear so that neighbouring frames never bleed in.
                    if (x < 2 || y < 2 || x >= flameCellSize - 2 || y >= flameCellSize - 2)
                        alpha = 0.0f;
                    image.set(column * flameCellSize + x, row * flameCellSize + y, color.r, color.g, color.b, alpha);
                }
            }
        }
    }
    return image;
}

Picture paintSmokePuff()
{
    const int side = 128;
    Picture image(side, side);
    const Noise billow(701), detail(702);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float u = (x + 0.5f) / side * 2.0f - 1.0f;
            const float v = (y + 0.5f) / side * 2.0f - 1.0f;
            const float r = std::sqrt(u * u + v * v);
            const float lumps = billow.fbm(u * 2.0f, v * 2.0f, 4);
            const float edge = r + 0.25f * lumps;
            // A dense, billowing middle that thins out to nothing at the rim.
            float alpha = 1.0f - smoothstep(0.1f, 0.85f, edge);
            alpha *= 0.6f + 0.4f * smoothstep(-0.5f, 0.5f, detail.fbm(u * 5.0f, v * 5.0f, 3));
            alpha *= 0.9f;
            // Lit a little from above, darker in its folds.
            const float shade = 0.5f + 0.1f * (-v) + 0.08f * lumps;
            // The rim fades to nothing before the image's edge.
            if (r > 0.98f)
                alpha = 0.0f;
            image.set(x, y, shade, shade, shade * 1.02f, alpha);
        }
    }
    return image;
}

Picture paintGlitter()
{
    const int side = 64;
    Picture image(side, side);
    const float centre = side * 0.5f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float dx = (x + 0.5f - centre) / centre;
            const float dy = (y + 0.5f - centre) / centre;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float core = std::exp(-r * r * 60.0f);
            const float glow = std::exp(-r * r * 8.0f) * 0.35f;
            // Long rays along the axes, short ones on the diagonals.
            const float axisRays = std::exp(-std::fabs(dx) * 40.0f) * std::max(0.0f, 1.0f - std::fabs(dy)) +
                                   std::exp(-std::fabs(dy) * 40.0f) * std::max(0.0f, 1.0f - std::fabs(dx));
            const float a1 = (dx + dy) * 0.7071f;
            const float a2 = (dx - dy) * 0.7071f;
            const float diagonalRays = 0.5f * (std::exp(-std::fabs(a1) * 50.0f) * std::max(0.0f, 1.0f - 2.0f * std::fabs(a2)) +
                                               std::exp(-std::fabs(a2) * 50.0f) * std::max(0.0f, 1.0f - 2.0f * std::fabs(a1)));
            float alpha = std::clamp(core + glow + axisRays * (1.0f - r) + diagonalRays, 0.0f, 1.0f);
            if (r > 0.97f)
                alpha = 0.0f;
            const float white = std::clamp(core * 1.5f + 0.2f, 0.0f, 1.0f);
            const Color silver = mix(Color(0.78f, 0.82f, 0.9f), Color(1.0f, 1.0f, 1.0f), white);
            image.set(x, y, silver.r, silver.g, silver.b, alpha);
        }
    }
    return image;
}
