// The stone materials: wall blocks, flagstones, pillar bricks and the dragon's weathered stone.
#include "textures/MaterialPainters.h"

#include "image/Noise.h"
#include "image/SeededRandom.h"
#include "textures/BrickLayout.h"

#include <algorithm>
#include <cmath>

namespace {

float square(float v)
{
    return v * v;
}

// What the stone painters share: a stone's outline and its mortar bed meet without a step.
struct StoneSample {
    float height;
    // 1 on the stone, 0 in the mortar, soft across the outline.
    float stoneCover;
    // 0 right at the stone's outline, 1 well inside it.
    float edge;
};

StoneSample stoneProfile(float inside, float bevelWidth, float bevelDepth, float mortarLevel, float stoneRelief)
{
    StoneSample s;
    s.edge = smoothstep(-2.0f, bevelWidth, inside);
    const float stone = -bevelDepth + (bevelDepth + stoneRelief) * std::sqrt(s.edge);
    s.height = std::max(stone, mortarLevel);
    s.stoneCover = smoothstep(-0.6f, 0.9f, stone - mortarLevel);
    return s;
}

} // namespace

MaterialCanvas paintWallStones()
{
    const int n = materialImageSize;
    MaterialCanvas canvas(n);
    const BrickLayout layout = BrickLayout::random(n, n, 44.0f, 60.0f, 62.0f, 150.0f, 7.0f, 8.0f, 11);
    const Noise warp(21), chip(22), surface(23), tint(24), pits(25), damp(26), grit(27), crack(28), root(29);
    static const Color palette[] = {Color::bytes(112, 108, 102), Color::bytes(124, 113, 97), Color::bytes(94, 92, 90),
                                    Color::bytes(130, 122, 110), Color::bytes(104, 97, 86), Color::bytes(86, 84, 80)};
    const Color mortarColor = Color::bytes(84, 77, 66);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            // Hewn stones have wavering outlines and chipped corners.
            const float wx = fx + 3.5f * warp.fbm(fx / 45.0f, fy / 45.0f, 3) + 1.3f * chip.gradient(fx / 7.0f, fy / 7.0f);
            const float wy = fy + 3.5f * warp.fbm(fx / 45.0f + 40.0f, fy / 45.0f, 3) + 1.3f * chip.gradient(fx / 7.0f + 9.0f, fy / 7.0f);
            const BrickLayout::Cell cell = layout.locate(wx, wy);
            const float r0 = hashUnit(31, cell.id, 0);
            const float r1 = hashUnit(31, cell.id, 1);
            const float r2 = hashUnit(31, cell.id, 2);
            const float r3 = hashUnit(31, cell.id, 3);
            const float rough = surface.fbm(fx / 28.0f, fy / 28.0f, 4);
            const float fine = surface.gradient(fx / 3.5f, fy / 3.5f);
            const float g = grit.fbm(fx / 5.0f, fy / 5.0f, 3);

            const float bulge = 1.0f - 0.5f * (square(cell.localX / (cell.width * 0.5f)) + square(cell.localY / (cell.height * 0.5f)));
            float relief = 2.0f + 2.5f * bulge * (0.4f + r1) + 1.6f * rough + 0.35f * fine;
            float nearest = 0.0f;
            float second = 0.0f;
            pits.cellular(fx / 9.0f + r0 * 50.0f, fy / 9.0f, nearest, second);
            const float pit = r2 > 0.35f ? smoothstep(0.28f, 0.05f, nearest) : 0.0f;
            relief -= 1.4f * pit;
            float crackLine = 0.0f;
            if (r3 > 0.6f)
                crackLine = smoothstep(0.88f, 0.97f, crack.ridged(fx / 80.0f + r0 * 13.0f, fy / 80.0f, 3));
            relief -= 2.5f * crackLine;

            const StoneSample s = stoneProfile(-cell.distance, 9.0f, 3.0f, -1.6f + 0.8f * g, relief);
            Color stone = palette[static_cast<int>(r0 * 6.0f) % 6] * (0.85f + 0.3f * r1);
            stone = stone * (0.86f + 0.24f * tint.fbm(fx / 60.0f, fy / 60.0f, 4)) * (0.93f + 0.08f * fine);
            // Crevices, pits and cracks hold dirt.
            stone = stone * (0.62f + 0.38f * s.edge) * (1.0f - 0.35f * pit) * (1.0f - 0.5f * crackLine);
            const Color mortar = mortarColor * (0.75f + 0.35f * (g * 0.5f + 0.5f));
            Color color = mix(mortar, stone, s.stoneCover);
            float shine = mix(0.04f, 0.10f + 0.07f * (rough * 0.5f + 0.5f), s.stoneCover);

            // Thin roots creep down through the upper joints.
            const float rootLine = smoothstep(0.93f, 0.985f, root.ridged(fx / 95.0f, fy / 140.0f, 2));
            const float rootMask = smoothstep(0.65f, 0.15f, fy / n) * smoothstep(0.1f, 0.4f, root.fbm(fx / 150.0f, 3.0f, 2) + 0.2f);
            const float rootCover = rootLine * rootMask;
            color = mix(color, Color::bytes(58, 42, 30) * (0.8f + 0.3f * fine), rootCover);
            float height = s.height + 1.8f * rootCover;

            // Damp rises from the floor and seeps through patches.
            const float wet = std::clamp(0.7f * smoothstep(0.6f, 1.0f, fy / n) + 0.6f * smoothstep(0.15f, 0.55f, damp.fbm(fx / 120.0f, fy / 90.0f, 3)), 0.0f, 1.0f);
            color = mix(color, color * Color(0.62f, 0.68f, 0.56f), wet * 0.6f);
            shine += wet * 0.22f;

            canvas.albedo(x, y) = color;
            canvas.height(x, y) = height;
            canvas.specular(x, y) = shine;
        }
    }
    canvas.normalStrength = 0.9f;
    return canvas;
}

MaterialCanvas paintFloorFlagstones()
{
    const int n = materialImageSize;
    MaterialCanvas canvas(n);
    const BrickLayout layout = BrickLayout::random(n, n, 92.0f, 140.0f, 100.0f, 210.0f, 8.0f, 14.0f, 41);
    const Noise warp(51), chip(52), wear(53), tint(54), crack(55), stain(56), grit(57);
    static const Color palette[] = {Color::bytes(98, 93, 85), Color::bytes(110, 102, 90), Color::bytes(88, 85, 80),
                                    Color::bytes(118, 110, 99), Color::bytes(96, 88, 78)};
    const Color dirt = Color::bytes(52, 44, 36);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            const float wx = fx + 4.0f * warp.fbm(fx / 60.0f, fy / 60.0f, 3) + 1.5f * chip.gradient(fx / 6.0f, fy / 6.0f);
            const float wy = fy + 4.0f * warp.fbm(fx / 60.0f + 30.0f, fy / 60.0f, 3) + 1.5f * chip.gradient(fx / 6.0f + 5.0f, fy / 6.0f);
            const BrickLayout::Cell cell = layout.locate(wx, wy);
            const float r0 = hashUnit(61, cell.id, 0);
            const float r1 = hashUnit(61, cell.id, 1);
            const float r2 = hashUnit(61, cell.id, 2);
            const float worn = wear.fbm(fx / 90.0f, fy / 90.0f, 3);
            const float rough = wear.fbm(fx / 14.0f + 100.0f, fy / 14.0f, 3);
            const float fine = grit.gradient(fx / 2.5f, fy / 2.5f);
            const float g = grit.fbm(fx / 5.0f + 50.0f, fy / 5.0f, 3);

            // Slabs sit a little unevenly and are worn smooth where feet pass.
            const float tilt = (r1 - 0.5f) * cell.localX / cell.width * 3.0f + (r2 - 0.5f) * cell.localY / cell.height * 3.0f;
            float crackLine = 0.0f;
            if (r2 > 0.55f)
                crackLine = smoothstep(0.9f, 0.975f, crack.ridged(fx / 110.0f + r0 * 7.0f, fy / 110.0f, 3));
            const float relief = 2.2f + 1.6f * worn + 0.7f * rough + 0.25f * fine + tilt - 2.5f * crackLine;
            const StoneSample s = stoneProfile(-cell.distance, 14.0f, 3.5f, -1.8f + 0.7f * g, relief);

            Color stone = palette[static_cast<int>(r0 * 5.0f) % 5] * (0.86f + 0.28f * r1);
            stone = stone * (0.86f + 0.22f * tint.fbm(fx / 45.0f, fy / 45.0f, 4)) * (0.94f + 0.07f * fine);
            stone = stone * (0.7f + 0.3f * s.edge) * (1.0f - 0.55f * crackLine);
            const float stainCover = smoothstep(0.2f, 0.6f, stain.fbm(fx / 70.0f, fy / 70.0f, 4));
            stone = mix(stone, stone * Color(0.62f, 0.58f, 0.52f), stainCover * 0.7f);
            const Color joint = dirt * (0.7f + 0.4f * (g * 0.5f + 0.5f));

            canvas.albedo(x, y) = mix(joint, stone, s.stoneCover);
            canvas.height(x, y) = s.height;
            // Polished where worn, dull in the joints and stains.
            canvas.specular(x, y) = mix(0.03f, 0.12f + 0.12f * smoothstep(-0.2f, 0.6f, worn) - 0.06f * stainCover, s.stoneCover);
        }
    }
    canvas.normalStrength = 0.8f;
    return canvas;
}

MaterialCanvas paintPillarBricks()
{
    const int n = materialImageSize;
    MaterialCanvas canvas(n);
    // One column of bricks per face; the bond alternates so that joints never run on between courses.
    std::vector<BrickLayout::Course> courses;
    const int courseCount = 16;
    const float face = n / 4.0f;
    for (int c = 0; c < courseCount; ++c) {
        BrickLayout::Course course{c * static_cast<float>(n) / courseCount, (c + 1) * static_cast<float>(n) / courseCount, {}};
        for (int f = 0; f < 4; ++f) {
            course.joints.push_back(f * face);
            course.joints.push_back(f * face + (c % 2 == 0 ? 0.62f : 0.38f) * face);
        }
        course.joints.push_back(static_cast<float>(n));
        courses.push_back(course);
    }
    const BrickLayout layout(courses, 5.0f, 4.0f);
    const Noise warp(71), surface(72), tint(73), grit(74), soot(75);
    static const Color palette[] = {Color::bytes(122, 86, 66), Color::bytes(110, 80, 62), Color::bytes(132, 96, 72),
                                    Color::bytes(100, 74, 60), Color::bytes(118, 98, 82)};
    const Color mortarColor = Color::bytes(88, 80, 70);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            const float wx = fx + 1.5f * warp.fbm(fx / 20.0f, fy / 20.0f, 3);
            const float wy = fy + 1.5f * warp.fbm(fx / 20.0f + 20.0f, fy / 20.0f, 3);
            const BrickLayout::Cell cell = layout.locate(wx, wy);
            const float r0 = hashUnit(81, cell.id, 0);
            const float r1 = hashUnit(81, cell.id, 1);
            const float rough = surface.fbm(fx / 12.0f, fy / 12.0f, 4);
            const float fine = surface.gradient(fx / 2.0f, fy / 2.0f);
            const float g = grit.fbm(fx / 4.0f, fy / 4.0f, 3);
            const float relief = 1.6f + 0.9f * rough + 0.3f * fine;
            const StoneSample s = stoneProfile(-cell.distance, 5.0f, 2.0f, -1.2f + 0.6f * g, relief);

            Color brick = palette[static_cast<int>(r0 * 5.0f) % 5] * (0.84f + 0.3f * r1);
            brick = brick * (0.88f + 0.2f * tint.fbm(fx / 30.0f, fy / 30.0f, 3)) * (0.92f + 0.1f * fine);
            brick = brick * (0.7f + 0.3f * s.edge);
            const Color mortar = mortarColor * (0.75f + 0.35f * (g * 0.5f + 0.5f));
            Color color = mix(mortar, brick, s.stoneCover);
            // Old soot from the torches darkens the column in patches.
            const float sooty = smoothstep(0.0f, 0.6f, soot.fbm(fx / 90.0f, fy / 60.0f, 3)) * 0.45f;
            color = color * (1.0f - sooty);

            canvas.albedo(x, y) = color;
            canvas.height(x, y) = s.height;
            canvas.specular(x, y) = mix(0.04f, 0.09f + 0.06f * (rough * 0.5f + 0.5f), s.stoneCover);
        }
    }
    canvas.normalStrength = 1.0f;
    return canvas;
}

MaterialCanvas paintDragonStone()
{
    const int n = materialImageSize;
    MaterialCanvas canvas(n);
    const Noise erosion(91), tint(92), lichen(93), crack(94), grit(95), grime(96);
    const float radius = 13.0f;
    const float rowStep = radius * 0.95f;
    const float columnStep = radius * 1.7f;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            // Overlapping scales hanging downwards: the scale of the highest row that covers the point shows.
            float scaleHeight = 0.0f;
            float scaleShade = 1.0f;
            const int row0 = static_cast<int>(std::floor(fy / rowStep));
            bool found = false;
            for (int row = row0 - 1; row <= row0 + 1 && !found; ++row) {
                const float cy = row * rowStep;
                const float shift = (row & 1) ? columnStep * 0.5f : 0.0f;
                const int col0 = static_cast<int>(std::floor((fx - shift) / columnStep));
                for (int col = col0; col <= col0 + 1; ++col) {
                    const float cx = col * columnStep + shift;
                    const float d = std::sqrt(square(fx - cx) + square(fy - cy)) / radius;
                    if (d < 1.0f && fy >= cy - radius * 0.2f) {
                        scaleHeight = 2.2f * std::sqrt(1.0f - d) + 0.6f * (fy - cy) / radius;
                        scaleShade = 0.8f + 0.2f * (1.0f - d);
                        found = true;
                        break;
                    }
                }
            }
            const float eroded = smoothstep(-0.4f, 0.5f, erosion.fbm(fx / 110.0f, fy / 110.0f, 3));
            const float rough = erosion.fbm(fx / 9.0f + 70.0f, fy / 9.0f, 4);
            const float fine = grit.gradient(fx / 2.0f, fy / 2.0f);
            float crackLine = smoothstep(0.9f, 0.975f, crack.ridged(fx / 120.0f, fy / 120.0f, 3));
            const float height = scaleHeight * (0.35f + 0.65f * eroded) + 1.2f * rough + 0.3f * fine - 2.5f * crackLine;

            Color stone = mix(Color::bytes(104, 104, 98), Color::bytes(118, 112, 100), tint.fbm(fx / 80.0f, fy / 80.0f, 3) * 0.5f + 0.5f);
            stone = stone * (0.85f + 0.2f * rough) * (0.94f + 0.07f * fine) * mix(1.0f, scaleShade, eroded);
            // Dark grime in the low places, pale lichen on the high ones.
            const float dirt = smoothstep(0.0f, 0.7f, grime.fbm(fx / 40.0f, fy / 40.0f, 4)) * 0.4f;
            stone = stone * (1.0f - dirt) * (1.0f - 0.55f * crackLine);
            const float lichenCover = smoothstep(0.35f, 0.55f, lichen.fbm(fx / 35.0f, fy / 35.0f, 4) + 0.15f * fine);
            const Color lichenColor = mix(Color::bytes(120, 128, 84), Color::bytes(150, 132, 78), lichen.gradient(fx / 20.0f, fy / 20.0f) * 0.5f + 0.5f);
            stone = mix(stone, lichenColor, lichenCover * 0.7f);

            canvas.albedo(x, y) = stone;
            canvas.height(x, y) = height + 0.6f * lichenCover;
            canvas.specular(x, y) = std::clamp(0.12f + 0.08f * rough - 0.08f * lichenCover - 0.05f * dirt, 0.0f, 1.0f);
        }
    }
    canvas.normalStrength = 0.9f;
    return canvas;
}
