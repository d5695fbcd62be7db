// The metal materials: the torch holder's and the portcullis's iron, and the treasure's gold.
#include "textures/MaterialPainters.h"

#include "image/Noise.h"

#include <algorithm>
#include <cmath>

namespace {

struct IronStyle {
    uint32_t seed;
    // Share of the surface under rust, 0..1.
    float rust;
    // How strongly rust runs downwards in streaks.
    float streaks;
    Color iron;
    // Specular intensity of the bare metal.
    float shine;
};

MaterialCanvas paintIron(const IronStyle& style)
{
    const int n = materialImageSize;
    MaterialCanvas canvas(n);
    const Noise dents(style.seed), grain(style.seed + 1), patches(style.seed + 2), flakes(style.seed + 3), runs(style.seed + 4), tint(style.seed + 5);
    const Color rustDark = Color::bytes(74, 38, 20);
    const Color rustLight = Color::bytes(128, 66, 30);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            // Hammer blows leave shallow overlapping dimples.
            float nearest = 0.0f;
            float second = 0.0f;
            dents.cellular(fx / 16.0f, fy / 16.0f, nearest, second);
            const float hammered = 1.6f * std::min(nearest, 0.75f) - 0.6f * smoothstep(0.08f, 0.0f, second - nearest);
            const float g = grain.fbm(fx / 3.0f, fy / 6.0f, 3);
            const float streak = runs.fbm(fx / 9.0f, fy / 120.0f, 2);
            const float rustField = patches.fbm(fx / 70.0f, fy / 70.0f, 4) + 0.25f * flakes.fbm(fx / 10.0f, fy / 10.0f, 3) + style.streaks * streak;
            const float rust = smoothstep(0.5f - style.rust, 0.8f - style.rust, rustField);
            const float flake = flakes.fbm(fx / 5.0f + 40.0f, fy / 5.0f, 3);

            Color iron = style.iron * (0.85f + 0.2f * tint.fbm(fx / 50.0f, fy / 50.0f, 3)) * (0.9f + 0.12f * g) * (0.9f + 0.2f * std::min(nearest, 0.75f));
            // Rust first darkens the iron to brown before it flakes orange.
            iron = mix(iron, Color::bytes(58, 40, 30), smoothstep(0.25f - style.rust, 0.55f - style.rust, rustField) * 0.6f);
            const Color rustColor = mix(rustDark, rustLight, smoothstep(-0.4f, 0.6f, flake));
            canvas.albedo(x, y) = mix(iron, rustColor, rust);
            canvas.height(x, y) = hammered + 0.35f * g + rust * (1.2f + 1.2f * flake);
            canvas.specular(x, y) = std::clamp(mix(style.shine + 0.12f * g - 0.15f * std::min(nearest, 0.75f), 0.05f + 0.04f * flake, rust), 0.0f, 1.0f);
        }
    }
    canvas.normalStrength = 0.9f;
    return canvas;
}

} // namespace

MaterialCanvas paintTorchHolderIron()
{
    return paintIron({201, 0.2f, 0.1f, Color::bytes(50, 50, 54), 0.32f});
}

MaterialCanvas paintPortcullisIron()
{
    return paintIron({301, 0.35f, 0.45f, Color::bytes(52, 52, 56), 0.4f});
}

MaterialCanvas paintGold()
{
    const int n = materialImageSize;
    MaterialCanvas canvas(n);
    const Noise dents(401), scratches(402), tarnish(403), sheen(404);
    const Color bright = Color::bytes(240, 190, 80);
    const Color deep = Color::bytes(196, 136, 44);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            float nearest = 0.0f;
            float second = 0.0f;
            dents.cellular(fx / 18.0f, fy / 18.0f, nearest, second);
            const float dent = std::min(nearest, 0.8f);
            // Fine scratches run in two directions across the soft metal.
            const float s1 = smoothstep(0.95f, 0.99f, scratches.ridged((fx + fy) / 60.0f, (fx - fy) / 6.0f, 2));
            const float s2 = smoothstep(0.95f, 0.99f, scratches.ridged((fx - fy * 0.4f) / 5.0f + 30.0f, (fy + fx * 0.4f) / 70.0f, 2));
            const float scratch = std::max(s1, s2);
            // The metal is bright all over; old grime sits only in the deepest dents.
            const float band = sheen.fbm(fx / 120.0f, fy / 120.0f, 3) * 0.5f + 0.5f;
            const float grime = smoothstep(0.55f, 0.8f, tarnish.fbm(fx / 25.0f, fy / 25.0f, 3) * 0.5f + 0.5f) * smoothstep(0.3f, 0.0f, dent);
            Color color = mix(deep, bright, 0.3f + 0.4f * band + 0.4f * dent);
            color = color * (1.0f - 0.12f * scratch);
            color = mix(color, Color::bytes(110, 74, 30), grime * 0.7f);
            canvas.albedo(x, y) = color;
            canvas.height(x, y) = 1.4f * dent - 0.5f * scratch;
            canvas.specular(x, y) = std::clamp(0.75f + 0.2f * band - 0.4f * grime - 0.15f * scratch, 0.0f, 1.0f);
        }
    }
    canvas.normalStrength = 0.8f;
    return canvas;
}
