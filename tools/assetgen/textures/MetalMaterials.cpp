// The metal materials: the torch holder's and the portcullis's iron, and the treasure's gold.
#include "textures/MaterialPainters.h"

#include "image/Noise.h"
#include "base/SeededRandom.h"
#include "textures/GoldImageLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

namespace {

// One painted coin of the heap: where it lies, how it leans and how far up the pile it sits.
struct PaintedCoin {
    float x;
    float y;
    float radius;
    float slopeX;
    float slopeY;
    float base;
    float tone;
};

// Coins laid one over another, the later ones on top, so that every pixel of the field shows a coin or a gap.
std::vector<PaintedCoin> scatterCoins(int width, int height, float radius)
{
    SeededRandom random(405);
    const float coverage = 3.5f;
    const int count = static_cast<int>(coverage * static_cast<float>(width * height) / (3.14159f * radius * radius));
    std::vector<PaintedCoin> coins;
    coins.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        PaintedCoin coin;
        coin.x = random.uniform(-radius, static_cast<float>(width) + radius);
        coin.y = random.uniform(-radius, static_cast<float>(height) + radius);
        coin.radius = radius * random.uniform(0.9f, 1.08f);
        // A coin leans on those below it: its face rises across it by up to a coin's thickness or two.
        coin.slopeX = random.uniform(-0.35f, 0.35f);
        coin.slopeY = random.uniform(-0.35f, 0.35f);
        coin.base = 3.0f * static_cast<float>(i) / static_cast<float>(count);
        coin.tone = random.uniform(0.0f, 1.0f);
        coins.push_back(coin);
    }
    return coins;
}

} // namespace

MaterialCanvas paintGold()
{
    const int n = materialImageSize;
    MaterialCanvas canvas(n);
    const Noise dents(401), scratches(402), tarnish(403), sheen(404);
    const Color bright = Color::bytes(240, 190, 80);
    const Color deep = Color::bytes(196, 136, 44);
    const int fieldWidth = static_cast<int>(goldCoinFieldWidth * static_cast<float>(n));
    // Which coin lies on top at each pixel of the field, -1 for a gap between them.
    const float coinPixels = goldCoinRadius / goldCoinFieldMetres * static_cast<float>(fieldWidth);
    const std::vector<PaintedCoin> coins = scatterCoins(fieldWidth, n, coinPixels);
    std::vector<int> topCoin(static_cast<size_t>(fieldWidth * n), -1);
    for (size_t i = 0; i < coins.size(); ++i) {
        const PaintedCoin& c = coins[i];
        const int x0 = std::max(0, static_cast<int>(std::floor(c.x - c.radius)));
        const int x1 = std::min(fieldWidth - 1, static_cast<int>(std::ceil(c.x + c.radius)));
        const int y0 = std::max(0, static_cast<int>(std::floor(c.y - c.radius)));
        const int y1 = std::min(n - 1, static_cast<int>(std::ceil(c.y + c.radius)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float dx = static_cast<float>(x) + 0.5f - c.x;
                const float dy = static_cast<float>(y) + 0.5f - c.y;
                if (dx * dx + dy * dy <= c.radius * c.radius)
                    topCoin[static_cast<size_t>(y * fieldWidth + x)] = static_cast<int>(i);
            }
    }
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
            float height = 1.4f * dent - 0.5f * scratch;
            float shine = std::clamp(0.75f + 0.2f * band - 0.4f * grime - 0.15f * scratch, 0.0f, 1.0f);
            if (x < fieldWidth) {
                const int top = topCoin[static_cast<size_t>(y * fieldWidth + x)];
                if (top < 0) {
                    // A gap deep in the pile: dark and dull.
                    color = Color::bytes(96, 62, 22);
                    height = -1.5f;
                    shine = 0.15f;
                } else {
                    const PaintedCoin& c = coins[static_cast<size_t>(top)];
                    const float dx = fx + 0.5f - c.x;
                    const float dy = fy + 0.5f - c.y;
                    const float r = std::sqrt(dx * dx + dy * dy) / c.radius;
                    // The raised rim and the rounded edge catch the light; the face inside it is a little sunk.
                    const float rim = smoothstep(0.68f, 0.82f, r) * smoothstep(1.0f, 0.9f, r);
                    const float edge = smoothstep(0.84f, 1.0f, r);
                    height = c.base + c.slopeX * dx + c.slopeY * dy + 0.8f * rim - 1.2f * edge + 0.3f * dent;
                    // Coins turned away from the light or lying in the shade of others: some much darker than the rest,
                    // so that the heap stays speckled coin by coin when it is seen from afar.
                    const float shade = c.tone < 0.25f ? 0.45f + 1.2f * c.tone : 1.0f;
                    color = mix(deep, bright, 0.3f + 0.6f * c.tone + 0.2f * rim) * (shade * (1.0f - 0.35f * edge));
                    shine = std::clamp(shade * (0.8f + 0.2f * rim) - 0.4f * edge + 0.1f * band - 0.1f * scratch, 0.0f,
                                       1.0f);
                }
            }
            canvas.albedo(x, y) = color;
            canvas.height(x, y) = height;
            canvas.specular(x, y) = shine;
        }
    }
    canvas.normalStrength = 0.8f;
    return canvas;
}
