// The stone materials: wall blocks, flagstones, pillar bricks and the dragon's weathered stone.
#include "textures/MaterialPainters.h"

#include "image/Noise.h"
#include "base/SeededRandom.h"
#include "textures/BrickLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// Paints four stone materials pixel by pixel, filling a canvas with colour, height and shine from
// layers of noise. The wall, floor and pillar painters look up the cell under a warped point, hash
// its id into values that stay the same across that stone, and build a relief from them.
// stoneProfile turns the relief into a bevelled height and a cover value, which then blends mortar
// and stone in colour and shine alike. The dragon's painter uses no brick layout and works out its
// overlapping scales itself. The wall gets its roots in a second pass over the painted canvas.
float square(float v)
{
    return v * v;
}

// What the stone painters share: a stone's outline and its mortar bed meet without a step.
struct StoneSample {
    // The higher of the stone's surface and the mortar bed, so mortar fills whatever part of the
    // bevel dips below it.
    float height;
    // 1 on the stone, 0 in the mortar, soft across the outline.
    float stoneCover;
    // 0 right at the stone's outline, 1 well inside it.
    float edge;
};

StoneSample stoneProfile(float inside, float bevelWidth, float bevelDepth, float mortarLevel, float stoneRelief)
{
    StoneSample s;
    // inside is positive within the stone, so callers pass the negated cell distance. The ramp
    // starts 2 units outside the outline, so edge is already slightly above 0 on the outline
    // itself.
    s.edge = smoothstep(-2.0f, bevelWidth, inside);
    // Runs from -bevelDepth at edge 0 to stoneRelief at edge 1. The square root makes the side
    // rise steeply at first and flatten towards the top, like a rounded shoulder.
    const float stone = -bevelDepth + (bevelDepth + stoneRelief) * std::sqrt(s.edge);
    s.height = std::max(stone, mortarLevel);
    // Cover follows the height difference, not the outline, so the colour changes where the
    // surfaces really cross. With bevelDepth 3, mortarLevel -1.6 and relief 2, edge 0 gives -3 -
    // (-1.6) = -1.4 and cover 0, while edge 1 gives 3.6 and cover 1.
    s.stoneCover = smoothstep(-0.6f, 0.9f, stone - mortarLevel);
    return s;
}

// Thin cracks along the borders of large random cells, shown only where a mask lets them through.
float crackAt(const Noise& cells, const Noise& mask, float x, float y, float scale, float share)
{
    float nearest = 0.0f;
    float second = 0.0f;
    // Added to x and subtracted from y below, this finer noise bends the cell borders, which would
    // otherwise be straight.
    const float wobble = 0.25f * cells.gradient(x / (scale * 0.2f), y / (scale * 0.2f));
    cells.cellular(x / scale + wobble, y / scale - wobble, nearest, second);
    // The two nearest cell points are equally far away on a border, so the difference is 0 there
    // and the line is at full strength. It has faded out once the difference reaches 0.035.
    const float line = smoothstep(0.035f, 0.0f, second - nearest);
    return line * smoothstep(1.0f - share, 1.0f - share + 0.15f, mask.fbm(x / (scale * 1.5f), y / (scale * 1.5f), 2) * 0.5f + 0.5f);
}

// Roots that have found their way through the joints hang down from the top of the wall.
void paintRoots(MaterialCanvas& canvas, uint64_t seed)
{
    const int n = canvas.size();
    SeededRandom random(seed);
    const Noise bark(static_cast<uint32_t>(seed));
    struct Tip {
        float x, y, angle, thickness;
    };
    // A stack of root ends still to be grown. A fork pushes a new end here, and it is followed
    // after the current root has finished.
    std::vector<Tip> tips;
    // The roots start 4 pixels above the picture so that their blunt beginnings stay out of sight.
    // Braces evaluate from left to right, which fixes the order of the random draws.
    for (int i = 0; i < 3; ++i)
        tips.push_back({random.uniform(0.1f, 0.9f) * n, -4.0f, random.uniform(-0.3f, 0.3f), random.uniform(3.5f, 5.0f)});
    // Coverage and thickness are collected here first and blended into the canvas once at the end.
    // Blending each segment directly would tint and raise the pixels where segments overlap
    // several times.
    std::vector<float> cover(static_cast<size_t>(n) * n, 0.0f);
    std::vector<float> lift(static_cast<size_t>(n) * n, 0.0f);
    while (!tips.empty()) {
        Tip tip = tips.back();
        tips.pop_back();
        // A root ends when it gets too thin or leaves the bottom. Thickness shrinks at every step,
        // by at least 0.5 percent, so the loop ends even for a fork whose first step points
        // upwards.
        while (tip.thickness > 0.9f && tip.y < n) {
            const float step = 4.0f;
            const float nx = tip.x + std::sin(tip.angle) * step;
            const float ny = tip.y + std::cos(tip.angle) * step;
            const float r = tip.thickness;
            // The box around the segment is widened by the radius and 2 pixels more, which leaves
            // room for the soft rim, and is clipped to the picture. For a segment wholly off one
            // side the range is empty and nothing is drawn.
            const int x0 = std::max(0, static_cast<int>(std::min(tip.x, nx) - r - 2));
            const int x1 = std::min(n - 1, static_cast<int>(std::max(tip.x, nx) + r + 2));
            const int y0 = std::max(0, static_cast<int>(std::min(tip.y, ny) - r - 2));
            const int y1 = std::min(n - 1, static_cast<int>(std::max(tip.y, ny) + r + 2));
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    const float px = x - tip.x;
                    const float py = y - tip.y;
                    const float dx = nx - tip.x;
                    const float dy = ny - tip.y;
                    // Position of the pixel's nearest point along the segment, 0 at its start and
                    // 1 at its end. The clamp gives round ends, which close the gap where the root
                    // bends. The divisor is the squared step, about 16, so it is not zero.
                    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
                    const float d = std::sqrt(square(px - dx * t) + square(py - dy * t));
                    const size_t i = static_cast<size_t>(y) * n + x;
                    // Thickness acts as a radius: cover is 1 up to half a pixel inside it, 0.5 on
                    // it and 0 half a pixel outside. Taking the maximum keeps overlapping segments
                    // from adding up.
                    cover[i] = std::max(cover[i], std::clamp(r - d + 0.5f, 0.0f, 1.0f));
                    // The height of a round bar of radius r: r on the centre line, 0 at the rim.
                    // The inner maximum keeps the root's argument from going negative in the soft
                    // rim, where d exceeds r.
                    lift[i] = std::max(lift[i], r * std::sqrt(std::max(0.0f, 1.0f - square(d / r))));
                }
            }
            tip.x = nx;
            tip.y = ny;
            // Roots wander, thin out and now and then fork.
            tip.angle = std::clamp(tip.angle + random.uniform(-0.35f, 0.35f), -1.1f, 1.1f);
            tip.thickness *= random.uniform(0.975f, 0.995f);
            // Only roots thicker than 1.6 fork, so the branch starts above 1.6 * 0.6 = 0.96. That
            // is over the 0.9 limit, so a branch does not die before its first segment.
            if (random.uniform(0.0f, 1.0f) < 0.05f && tip.thickness > 1.6f) {
                tips.push_back({tip.x, tip.y, tip.angle + random.uniform(0.5f, 0.9f) * (random.uniform(0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f), tip.thickness * 0.6f});
                tip.thickness *= 0.85f;
            }
        }
    }
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const size_t i = static_cast<size_t>(y) * n + x;
            if (cover[i] <= 0.0f)
                continue;
            const float grain = bark.gradient(x / 1.5f, y / 6.0f);
            const Color rootColor = Color::bytes(58, 42, 30) * (0.7f + 0.2f * grain + 0.3f * (lift[i] / 4.0f));
            canvas.albedo(x, y) = mix(canvas.albedo(x, y), rootColor, cover[i]);
            // Roots are added to the height already there, so they follow the stones and joints
            // beneath. A fully covered pixel with lift 4 rises by 1 + 4 * 0.8 = 4.2.
            canvas.height(x, y) = mix(canvas.height(x, y), canvas.height(x, y) + 1.0f + lift[i] * 0.8f, cover[i]);
            canvas.specular(x, y) = mix(canvas.specular(x, y), 0.12f, cover[i]);
        }
    }
}

} // namespace

MaterialCanvas paintWallStones()
{
    const int n = materialImageSize;
    MaterialCanvas canvas(n);
    const BrickLayout layout = BrickLayout::random(n, n, 40.0f, 64.0f, 56.0f, 165.0f, 6.0f, 7.0f, 11);
    const Noise warp(21), chip(22), surface(23), tint(24), pits(25), damp(26), grit(27), cracks(28), crackMask(29), mottle(30), stain(31);
    static const Color palette[] = {Color::bytes(112, 108, 102), Color::bytes(126, 114, 98), Color::bytes(96, 94, 92),
                                    Color::bytes(134, 126, 114), Color::bytes(106, 98, 86), Color::bytes(90, 88, 84),
                                    Color::bytes(118, 106, 92)};
    const Color mortarColor = Color::bytes(92, 86, 76);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            // Hewn stones have wavering outlines and chipped corners.
            const float wx = fx + 4.0f * warp.fbm(fx / 50.0f, fy / 50.0f, 3) + 1.6f * chip.fbm(fx / 8.0f, fy / 8.0f, 2);
            // The offsets 40 and 9 sample other parts of the same noise. Without them x and y
            // would shift by equal amounts and outlines would waver only along the diagonal.
            const float wy = fy + 4.0f * warp.fbm(fx / 50.0f + 40.0f, fy / 50.0f, 3) + 1.6f * chip.fbm(fx / 8.0f + 9.0f, fy / 8.0f, 2);
            const BrickLayout::Cell cell = layout.locate(wx, wy);
            // These depend only on the cell's id, so every pixel of a stone gets the same four
            // values. Each one drives several properties; r3, for example, sets roughness, joint
            // width and the second tone's brightness.
            const float r0 = hashUnit(31, cell.id, 0);
            const float r1 = hashUnit(31, cell.id, 1);
            const float r2 = hashUnit(31, cell.id, 2);
            const float r3 = hashUnit(31, cell.id, 3);
            // Each stone's grain has its own offset, so that neighbours do not continue each other's pattern.
            const float sx = fx + r0 * 300.0f;
            const float sy = fy + r1 * 300.0f;
            const float rough = surface.fbm(sx / 30.0f, sy / 22.0f, 4);
            const float fine = surface.gradient(sx / 3.0f, sy / 3.0f);
            const float g = grit.fbm(fx / 4.0f, fy / 4.0f, 2);

            // 1 where both local coordinates are 0, 0.4 half a width away along one axis, and 1 -
            // 0.6 * 2 = -0.2 half a size away along both, so the middle of a stone stands out and
            // its corners fall back.
            const float bulge = 1.0f - 0.6f * (square(cell.localX / (cell.width * 0.5f)) + square(cell.localY / (cell.height * 0.5f)));
            float relief = 2.0f + 2.0f * bulge * (0.3f + r2) + (1.2f + 1.2f * r3) * rough + 0.35f * fine;
            float nearest = 0.0f;
            float second = 0.0f;
            uint32_t pitId = 0;
            pits.cellular(fx / 12.0f, fy / 12.0f, nearest, second, &pitId);
            // The id's low byte decides whether a cell has a pit, 20 values of 256 or about 8
            // percent. The next byte sets its depth between 0.5 and 1, so depth does not depend on
            // the choice.
            const float pit = (pitId & 0xFF) < 20 ? smoothstep(0.25f, 0.05f, nearest) * (0.5f + 0.5f * ((pitId >> 8) & 0xFF) / 255.0f) : 0.0f;
            relief -= 1.3f * pit;
            const float crackLine = crackAt(cracks, crackMask, fx, fy, 60.0f, 0.35f);
            relief -= 1.8f * crackLine;

            // Adding up to 1.5 to the distance shrinks each stone by its own amount, which varies
            // the joint widths. The grit noise makes the mortar bed uneven.
            const StoneSample s = stoneProfile(-(cell.distance + r3 * 1.5f), 8.0f, 3.0f, -1.6f + 0.6f * g, relief);
            // Two tones per stone, mottled together.
            const Color firstTone = palette[static_cast<int>(r0 * 7.0f) % 7] * (0.82f + 0.32f * r1);
            // r2 picks the palette entry: 0.5 * 7 = 3.5 gives entry 3. The remainder keeps the
            // index within the palette even if the hash reached exactly 1. Both tones may land on
            // the same entry and then differ only in brightness.
            const Color secondTone = palette[static_cast<int>(r2 * 7.0f) % 7] * (0.8f + 0.3f * r3);
            Color stone = mix(firstTone, secondTone, smoothstep(-0.3f, 0.5f, mottle.fbm(sx / 40.0f, sy / 25.0f, 3)) * 0.6f);
            stone = stone * (0.88f + 0.2f * tint.fbm(fx / 70.0f, fy / 70.0f, 3)) * (0.92f + 0.1f * fine);
            // Rusty-brown seepage stains a few stones.
            const float stained = smoothstep(0.25f, 0.6f, stain.fbm(fx / 45.0f, fy / 90.0f, 3));
            stone = mix(stone, stone * Color(0.95f, 0.75f, 0.55f), stained * 0.5f);
            stone = stone * (0.82f + 0.18f * s.edge) * (1.0f - 0.4f * pit) * (1.0f - 0.6f * crackLine);
            const Color mortar = mortarColor * (0.7f + 0.4f * (g * 0.5f + 0.5f));
            Color color = mix(mortar * 0.8f, stone, s.stoneCover);
            float shine = mix(0.04f, 0.09f + 0.08f * (rough * 0.5f + 0.5f), s.stoneCover);

            // Damp rises from the floor and seeps through patches.
            const float wet = std::clamp(0.7f * smoothstep(0.6f, 1.0f, fy / n) + 0.6f * smoothstep(0.15f, 0.55f, damp.fbm(fx / 120.0f, fy / 90.0f, 3)), 0.0f, 1.0f);
            // y grows downwards, so the rising damp covers the lowest 40 percent of the picture.
            // The tint is applied after stone and mortar are mixed, so both darken together, with
            // green the least reduced.
            color = mix(color, color * Color(0.62f, 0.68f, 0.56f), wet * 0.55f);
            shine += wet * 0.2f;

            canvas.albedo(x, y) = color;
            canvas.height(x, y) = s.height;
            canvas.specular(x, y) = shine;
        }
    }
    // This must follow the loop above, because the roots blend with the colour, height and shine
    // already painted and the loop would overwrite them.
    paintRoots(canvas, 12);
    canvas.normalStrength = 0.9f;
    return canvas;
}

MaterialCanvas paintFloorFlagstones()
{
    const int n = materialImageSize;
    MaterialCanvas canvas(n);
    // Floor tiles lie side by side: every picture edge is a joint, so neighbouring squares meet along one.
    const BrickLayout layout = BrickLayout::random(n, n, 92.0f, 140.0f, 100.0f, 210.0f, 6.0f, 12.0f, 41, BrickLayout::Ends::Flush);
    const Noise warp(51), chip(52), wear(53), tint(54), cracks(55), stain(56), grit(57), crackMask(58);
    static const Color palette[] = {Color::bytes(104, 98, 89), Color::bytes(116, 107, 94), Color::bytes(94, 90, 84),
                                    Color::bytes(124, 115, 103), Color::bytes(102, 93, 82)};
    const Color dirt = Color::bytes(66, 56, 44);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            // The outlines waver, but not at the picture's edges, where the joint must stay whole.
            const float waver = smoothstep(0.0f, 16.0f, std::min({fx, fy, n - 1 - fx, n - 1 - fy}));
            // waver is 0 on the outermost pixels, 0.5 at 8 pixels in and 1 from 16 pixels on. The
            // shift therefore vanishes at the border and a border point is looked up exactly where
            // it lies.
            const float wx = fx + waver * (5.0f * warp.fbm(fx / 60.0f, fy / 60.0f, 3) + 2.0f * chip.fbm(fx / 10.0f, fy / 10.0f, 2));
            const float wy = fy + waver * (5.0f * warp.fbm(fx / 60.0f + 30.0f, fy / 60.0f, 3) + 2.0f * chip.fbm(fx / 10.0f + 5.0f, fy / 10.0f, 2));
            const BrickLayout::Cell cell = layout.locate(wx, wy);
            const float r0 = hashUnit(61, cell.id, 0);
            const float r1 = hashUnit(61, cell.id, 1);
            const float r2 = hashUnit(61, cell.id, 2);
            const float sx = fx + r0 * 400.0f;
            const float sy = fy + r1 * 400.0f;
            const float worn = wear.fbm(sx / 90.0f, sy / 90.0f, 3);
            const float rough = wear.fbm(sx / 16.0f + 100.0f, sy / 16.0f, 3);
            const float fine = grit.gradient(fx / 2.5f, fy / 2.5f);
            const float g = grit.fbm(fx / 5.0f + 50.0f, fy / 5.0f, 3);

            // Slabs sit a little unevenly and are worn smooth where feet pass.
            const float tilt = (r1 - 0.5f) * cell.localX / cell.width * 3.0f + (r2 - 0.5f) * cell.localY / cell.height * 3.0f;
            // The test uses a value of the whole slab, so a crack stops at the joint instead of
            // running on into a slab that has none.
            const float crackLine = r2 > 0.4f ? crackAt(cracks, crackMask, fx, fy, 80.0f, 0.45f) : 0.0f;
            // With local coordinates up to half a slab from its centre, tilt adds at most 0.75 per
            // axis. A slab with r1 and r2 near 1 is thus about 1.5 higher at one corner and 1.5
            // lower at the opposite one.
            const float relief = 2.2f + 1.6f * worn + 0.4f * rough + 0.15f * fine + tilt - 2.0f * crackLine;
            const StoneSample s = stoneProfile(-cell.distance, 12.0f, 3.5f, -1.8f + 0.8f * g, relief);

            Color stone = palette[static_cast<int>(r0 * 5.0f) % 5] * (0.86f + 0.28f * r1);
            stone = stone * (0.86f + 0.22f * tint.fbm(fx / 45.0f, fy / 45.0f, 4)) * (0.95f + 0.06f * fine);
            stone = stone * (0.85f + 0.15f * s.edge) * (1.0f - 0.55f * crackLine);
            const float stainCover = smoothstep(0.2f, 0.6f, stain.fbm(fx / 70.0f, fy / 70.0f, 4));
            stone = mix(stone, stone * Color(0.66f, 0.62f, 0.56f), stainCover * 0.6f);
            const Color joint = dirt * (0.65f + 0.5f * (g * 0.5f + 0.5f));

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
    // The picture holds the column's four faces side by side, each a quarter of its width.
    const float face = n / 4.0f;
    for (int c = 0; c < courseCount; ++c) {
        BrickLayout::Course course{c * static_cast<float>(n) / courseCount, (c + 1) * static_cast<float>(n) / courseCount, {}};
        // The joint at f * face is the same in every course, so bricks end at the edges of a face.
        // Only the joint within the face alternates, at 0.62 of it in even courses and 0.38 in odd
        // ones, 0.24 of a face apart.
        for (int f = 0; f < 4; ++f) {
            course.joints.push_back(f * face);
            course.joints.push_back(f * face + (c % 2 == 0 ? 0.62f : 0.38f) * face);
        }
        // Closes the last brick of the course at the right edge of the picture.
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
            // Soot comes after the mix, so it darkens brick and mortar alike, by 45 percent at
            // most.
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
    const Noise erosion(91), tint(92), lichen(93), cracks(94), grit(95), grime(96), crackMask(97);
    const float radius = 12.0f;
    // Rows are 10.8 pixels apart and columns 19.2, both less than a scale's diameter of 24, so
    // neighbouring scales overlap.
    const float rowStep = radius * 0.9f;
    const float columnStep = radius * 1.6f;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            // Overlapping scales hanging downwards: the scale of the highest row that covers the point shows.
            float scaleHeight = 0.0f;
            float scaleRim = 0.0f;
            const int row0 = static_cast<int>(std::floor(fy / rowStep));
            bool found = false;
            // Rows are tried from the top down and the first hit wins, which lays upper scales
            // over lower ones. At fy = 11, row0 is 1, but row 0 is tried first and its scale,
            // centred at 0, still covers points within about 4.8 pixels of its centre line.
            for (int row = row0 - 1; row <= row0 + 1 && !found; ++row) {
                const float cy = row * rowStep;
                // Odd rows move by half a column, so scales hang between those above. Row -1,
                // tried at the top of the picture, counts as odd here too.
                const float shift = (row & 1) ? columnStep * 0.5f : 0.0f;
                // Rounding down matters left of the first shifted scale: fx = 5 gives (5 - 9.6) /
                // 19.2, about -0.24, so columns -1 and 0 are tried. A plain cast would start at 0
                // and miss the scale on the left.
                const int col0 = static_cast<int>(std::floor((fx - shift) / columnStep));
                for (int col = col0; col <= col0 + 1; ++col) {
                    const float cx = col * columnStep + shift;
                    const float d = std::sqrt(square(fx - cx) + square(fy - cy)) / radius;
                    // Only the lower half of a scale shows, plus 1.2 pixels above its centre; the
                    // rest is left to the row above. The row after row0 can therefore match only
                    // in the last 1.2 pixels before its centre.
                    if (d < 1.0f && fy >= cy - radius * 0.1f) {
                        // Each scale swells towards its free lower rim, then drops to the one beneath.
                        scaleHeight = 2.4f * std::sqrt(std::max(0.0f, 1.0f - d)) + 1.2f * std::max(0.0f, fy - cy) / radius;
                        scaleRim = smoothstep(0.75f, 1.0f, d);
                        found = true;
                        break;
                    }
                }
            }
            // Despite the name, 1 means the scales keep their full height and 0 means they are
            // worn down to 30 percent of it. The same value weakens the dark rims below.
            const float eroded = smoothstep(-0.5f, 0.4f, erosion.fbm(fx / 110.0f, fy / 110.0f, 3));
            const float rough = erosion.fbm(fx / 9.0f + 70.0f, fy / 9.0f, 4);
            const float fine = grit.gradient(fx / 2.0f, fy / 2.0f);
            const float crackLine = crackAt(cracks, crackMask, fx, fy, 90.0f, 0.3f);
            const float height = scaleHeight * (0.3f + 0.7f * eroded) + 1.0f * rough + 0.3f * fine - 2.0f * crackLine;

            Color stone = mix(Color::bytes(122, 120, 110), Color::bytes(138, 128, 112), tint.fbm(fx / 80.0f, fy / 80.0f, 3) * 0.5f + 0.5f);
            stone = stone * (0.86f + 0.18f * rough) * (0.94f + 0.07f * fine);
            // Grime settles under each scale's rim and in the low places; pale lichen grows on the rest.
            stone = stone * (1.0f - 0.35f * scaleRim * (0.3f + 0.7f * eroded));
            const float dirt = smoothstep(0.0f, 0.7f, grime.fbm(fx / 40.0f, fy / 40.0f, 4)) * 0.35f;
            stone = stone * (1.0f - dirt) * (1.0f - 0.5f * crackLine);
            // The fine grain shifts the threshold from pixel to pixel, which frays the edges of
            // the lichen patches.
            const float lichenCover = smoothstep(0.3f, 0.5f, lichen.fbm(fx / 30.0f, fy / 30.0f, 4) + 0.2f * fine);
            const Color lichenColor = mix(Color::bytes(128, 134, 86), Color::bytes(168, 142, 80), lichen.gradient(fx / 20.0f, fy / 20.0f) * 0.5f + 0.5f);
            stone = mix(stone, lichenColor, lichenCover * 0.75f);

            canvas.albedo(x, y) = stone;
            canvas.height(x, y) = height + 0.6f * lichenCover;
            // Rough lows under lichen and dirt can push the sum below 0: with rough at -1 and full
            // lichen it is 0.12 - 0.08 - 0.08 = -0.04, hence the clamp.
            canvas.specular(x, y) = std::clamp(0.12f + 0.08f * rough - 0.08f * lichenCover - 0.05f * dirt, 0.0f, 1.0f);
        }
    }
    canvas.normalStrength = 0.9f;
    return canvas;
}
