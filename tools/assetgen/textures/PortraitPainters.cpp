// Painters of the eight character portraits: shapes from distance fields, shaded as if lit by a torch at the upper left.
#include "textures/PortraitPainters.h"

#include "image/Noise.h"
#include "image/Painter.h"

#include <algorithm>
#include <cmath>

namespace {

// Long and Bun share one cap of hair in front and add a shape behind the head, while Short and
// Bald are painted in front only. Bald also switches the brows to a fixed grey.
enum class HairStyle { Long, Bun, Short, Bald };
// Full and Long run through the same code and differ only in how far the chin part hangs. Stubble
// just tints the skin of the jaw.
enum class Beard { None, Stubble, Full, Long };
// Dress and Robe share the plain cloth texture of the torso. The Dress neckline is cut later, in
// paintNeck, because it has to lie over the cloth.
enum class Clothing { Dress, Leather, Chainmail, Robe };

// The painters at the end of the file fill this by position, with five colours in a row.
// Reordering two fields of the same type would still compile and quietly swap, say, hair and eyes.
struct HumanLook {
    // Used as it is for the hair strands, plus 1 for the skin grain, plus 2 for the cloth and plus
    // 3 for the background, so the four textures of one portrait differ.
    uint32_t seed;
    bool female;
    Color skin;
    Color hair;
    Color eyes;
    Color clothing;
    Color background;
    HairStyle hairStyle;
    Beard beard;
    Clothing dress;
    // Half the width of the face at the cheekbones, and how much the jaw narrows towards the chin.
    float faceWidth;
    // The share of the width lost at the level of the chin: a face width of 0.185 with a taper of
    // 0.45 leaves 0.185 * 0.55, about 0.10.
    float jawTaper;
    bool earrings;
    bool wrinkles;
};

// Light from the upper left and in front, as from a torch held beside the viewer.
const float lightX = -0.45f;
// y grows down the picture, so a negative value points up.
const float lightY = -0.55f;
// The three parts make a vector of length about 0.998, close enough to 1 that roundLight uses it
// without normalizing.
const float lightZ = 0.70f;

// Lambert shading of an ellipsoid seen from the front.
float roundLight(float x, float y, float cx, float cy, float rx, float ry)
{
    // Clamping lets a caller shade points outside the ellipsoid: they are treated as lying on its
    // rim instead of giving normals that grow without limit.
    const float nx = std::clamp((x - cx) / rx, -1.0f, 1.0f);
    const float ny = std::clamp((y - cy) / ry, -1.0f, 1.0f);
    // Past the rim the difference goes negative, and the max keeps the square root from returning
    // NaN.
    const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
    const float lambert = std::max(0.0f, nx * lightX + ny * lightY + nz * lightZ);
    // The result runs from 0.35 on the side turned away to about 1.15 facing the light. The middle
    // of an ellipsoid, with normal (0, 0, 1), gets 0.35 + 0.8 * 0.7 = 0.91.
    return 0.35f + 0.8f * lambert;
}

Color shadedRound(const Color& base, float x, float y, float cx, float cy, float rx, float ry)
{
    return base * roundLight(x, y, cx, cy, rx, ry);
}

// Has to be the first layer, since it covers the whole canvas at full alpha.
void paintBackground(Painter& p, const Color& tone, uint32_t seed)
{
    const Noise stones(seed);
    p.paintAll([&](float x, float y, float& alpha) {
        alpha = 1.0f;
        // The glow is centred up and to the left of the middle, which agrees with the direction of
        // the light on the figure.
        const float r = std::sqrt((x - 0.42f) * (x - 0.42f) + (y - 0.35f) * (y - 0.35f));
        // Falls from 1.1 at the centre of the glow to 0.2 at a distance of 0.85 and beyond.
        const float glow = 1.1f - 0.9f * smoothstep(0.0f, 0.85f, r);
        const float texture = 0.85f + 0.2f * stones.fbm(x * 9.0f, y * 9.0f, 4);
        return tone * (glow * texture);
    });
}

// Has to be the last layer: shoulders, long hair and the long beard run out to the picture's
// edges, and the border covers their ends.
void paintFrame(Painter& p)
{
    // Shapes are negative inside and positive outside, so negating the box fills everything around
    // it: a border 0.025 wide.
    p.fill([](float x, float y) { return -boxShape(x, y, 0.5f, 0.5f, 0.475f, 0.475f, 0.03f); }, Color::bytes(46, 34, 22));
    // The absolute value turns a filled shape into its outline, and subtracting 0.006 gives the
    // line that half width. It runs from 0.472 to 0.484 from the middle and so hides the border's
    // inner edge at 0.475.
    p.fill([](float x, float y) { return std::fabs(boxShape(x, y, 0.5f, 0.5f, 0.478f, 0.478f, 0.03f)) - 0.006f; }, Color::bytes(150, 112, 50));
}

// Besides the head itself, the stubble and the beard build on this outline, so a change to the jaw
// carries over to both.
float headShape(const HumanLook& look, float x, float y)
{
    const float cy = 0.45f;
    const float ry = 0.245f;
    // Zero above the centre line, so the upper half stays a plain ellipse, and 1 at the chin.
    // Squaring it below makes the narrowing start gently at the cheekbones.
    const float below = std::max(0.0f, (y - cy) / ry);
    const float rx = look.faceWidth * (1.0f - look.jawTaper * below * below);
    // Well below the chin the tapered width would go negative: at y = 1 with a taper of 0.45 the
    // factor is about -1.27. The floor of 0.02 keeps the radius usable there.
    return ellipseShape(x, y, 0.5f, cy, std::max(rx, 0.02f), ry);
}

Color skinAt(const HumanLook& look, const Noise& grain, float x, float y)
{
    // The shading ellipsoid is slightly larger than the head, so the light does not fall all the
    // way to its rim value at the outline.
    Color c = shadedRound(look.skin, x, y, 0.5f, 0.45f, look.faceWidth * 1.05f, 0.27f);
    return c * (0.97f + 0.05f * grain.gradient(x * 60.0f, y * 60.0f));
}

Color hairAt(const Color& hair, const Noise& strands, float x, float y, float cx, float cy, float rx, float ry)
{
    // The noise changes much faster across than down, 90 against 14, which stretches it into
    // upright strands.
    const float strand = strands.fbm(x * 90.0f, y * 14.0f, 2);
    // Hair has a sheen where it turns towards the light, broken up by the strands.
    const float light = roundLight(x, y, cx, cy, rx, ry);
    // Undoes the scaling of roundLight to get the bare light from 0 to 1. The sixth power keeps
    // the sheen to the brightest spot: 0.9 gives about 0.53, while 0.5 gives under 0.02.
    const float sheen = std::pow(std::clamp((light - 0.35f) / 0.8f, 0.0f, 1.0f), 6.0f) * 0.35f * (0.6f + 0.4f * strand);
    // The sheen is added rather than multiplied in, so that black hair shines too.
    return hair * light * (0.8f + 0.3f * strand) + Color(1.0f, 0.95f, 0.85f) * sheen;
}

void paintTorso(Painter& p, const HumanLook& look, const Noise& cloth)
{
    // Men's shoulders sit higher and wider.
    const float top = look.female ? 1.08f : 1.04f;
    const float breadth = look.female ? 0.46f : 0.5f;
    // The centre lies below the picture's lower edge, so only the upper arc shows. The shoulders
    // top out at y = 0.75 for women and 0.71 for men.
    auto torso = [top, breadth](float x, float y) { return ellipseShape(x, y, 0.5f, top, breadth, 0.33f); };
    p.fill(torso, [&](float x, float y) {
        Color c = shadedRound(look.clothing, x, y, 0.5f, 1.0f, 0.5f, 0.35f);
        switch (look.dress) {
        case Clothing::Chainmail: {
            // Rings of mail: a lattice of small bright loops.
            const float gx = x * 70.0f + (static_cast<int>(y * 70.0f) % 2) * 0.5f;
            // One lattice cell is 1/70 of the picture. Every second row is moved sideways by half
            // a cell, so the rings interlock instead of standing in columns.
            const float gy = y * 70.0f;
            const float dx = gx - std::floor(gx) - 0.5f;
            const float dy = gy - std::floor(gy) - 0.5f;
            // How far the point is from a circle of radius 0.32 about the middle of its cell.
            const float ring = std::fabs(std::sqrt(dx * dx + dy * dy) - 0.32f);
            // The edges are given in falling order, so the factor rises as the ring gets nearer:
            // 1.25 within 0.05 of it and 0.55 from 0.2 outwards, which leaves both the hole and
            // the cell corners dark.
            c = c * (0.55f + 0.7f * smoothstep(0.2f, 0.05f, ring));
            break;
        }
        case Clothing::Leather:
            c = c * (0.88f + 0.18f * cloth.fbm(x * 20.0f, y * 20.0f, 3));
            break;
        default:
            // Stretched downwards, 30 across against 6 down, so the variation looks like hanging
            // folds.
            c = c * (0.9f + 0.15f * cloth.fbm(x * 30.0f, y * 6.0f, 3));
            break;
        }
        return c;
    });
    if (look.dress == Clothing::Leather) {
        // A strap across the chest with an iron buckle.
        p.fill([](float x, float y) { return capsuleShape(x, y, 0.2f, 0.8f, 0.78f, 1.05f, 0.028f); }, look.clothing * 0.55f);
        // The smaller box in the next fill is painted over this one in a leather tone, leaving an
        // iron rim 0.012 wide.
        p.fill([](float x, float y) { return boxShape(x, y, 0.38f, 0.86f, 0.03f, 0.025f, 0.006f); }, Color::bytes(150, 150, 150));
        p.fill([](float x, float y) { return boxShape(x, y, 0.38f, 0.86f, 0.018f, 0.013f, 0.004f); }, look.clothing * 0.5f);
    }
    if (look.dress == Clothing::Robe) {
        // A high collar and a trim of gold.
        p.fill([](float x, float y) { return std::fabs(ellipseShape(x, y, 0.5f, 1.05f, 0.2f, 0.26f)) - 0.018f; }, Color::bytes(190, 150, 60));
    }
}

void paintNeck(Painter& p, const HumanLook& look)
{
    const float halfWidth = look.female ? 0.065f : 0.08f;
    // The neck reaches up to y = 0.62, well above the chin at about 0.695. The head is painted
    // later and hides the overlap, so no gap can open between them.
    p.fill([halfWidth](float x, float y) { return boxShape(x, y, 0.5f, 0.74f, halfWidth, 0.12f, 0.03f); },
           [&look](float x, float y) { return shadedRound(look.skin * 0.78f, x, y, 0.5f, 0.72f, 0.12f, 0.3f); });
    if (look.dress == Clothing::Dress) {
        // A low, rounded neckline shows the skin of the chest.
        p.fill([](float x, float y) { return ellipseShape(x, y, 0.5f, 0.82f, 0.13f, 0.09f); },
               [&look](float x, float y) { return shadedRound(look.skin * 0.85f, x, y, 0.5f, 0.8f, 0.2f, 0.2f); });
        // Traces the same ellipse as the patch of skin above, so the two must be changed together
        // or the hem leaves the edge of the neckline.
        p.fill([](float x, float y) { return std::fabs(ellipseShape(x, y, 0.5f, 0.82f, 0.13f, 0.09f)) - 0.006f; }, look.clothing * 1.4f, 0.8f);
        // The max of two shapes keeps only what lies inside both. The term 0.8 - y is positive
        // above y = 0.8, so only the lower arc of the loop remains, like a chain hanging from the
        // neck.
        p.fill([](float x, float y) { return std::max(std::fabs(ellipseShape(x, y, 0.5f, 0.81f, 0.1f, 0.075f)) - 0.005f, 0.8f - y); },
               Color::bytes(210, 180, 100));
    }
    // The jaw throws a shadow on the neck.
    p.fill([](float x, float y) { return ellipseShape(x, y, 0.5f, 0.66f, 0.1f, 0.05f); }, look.skin * 0.45f, 0.5f, 6.0f);
}

// Built up from the white through iris, pupil and glint to the lid, each covering part of the one
// before. The flag means left in the picture and only decides which way the lashes point.
void paintEye(Painter& p, const HumanLook& look, float cx, float cy, bool left)
{
    const float rx = 0.036f;
    const float ry = 0.017f;
    p.fill([=](float x, float y) { return ellipseShape(x, y, cx, cy, rx, ry); }, Color::bytes(230, 222, 210));
    // Intersecting with the outline of the eye keeps the iris off the skin even if the eye is made
    // narrower. Its colour is brightest on the middle line.
    p.fill([=](float x, float y) { return std::max(circleShape(x, y, cx, cy, 0.016f), ellipseShape(x, y, cx, cy, rx, ry)); },
           [=](float, float y) { return look.eyes * (1.1f - 8.0f * std::fabs(y - cy)); });
    p.fill([=](float x, float y) { return circleShape(x, y, cx, cy, 0.0075f); }, Color::bytes(12, 10, 10));
    // Moved up and left in both eyes, not mirrored, because it reflects the one light.
    p.fill([=](float x, float y) { return circleShape(x, y, cx - 0.005f, cy - 0.005f, 0.0035f); }, Color::bytes(250, 250, 250));
    // The upper lid: a dark rim over the top half.
    const float lid = look.female ? 0.0055f : 0.0035f;
    // The rim is 0.002 larger than the eye, and the second term drops everything below cy - 0.004,
    // so the lower lid gets no line.
    p.fill([=](float x, float y) { return std::max(std::fabs(ellipseShape(x, y, cx, cy + 0.002f, rx + 0.002f, ry + 0.002f)) - lid, y - cy + 0.004f); },
           Color::bytes(40, 26, 20));
    if (look.female) {
        // Turns outwards into a sign on x, so the lash starts near the outer corner of either eye
        // and points away from the nose.
        const float side = left ? -1.0f : 1.0f;
        p.fill([=](float x, float y) { return taperShape(x, y, cx + side * rx * 0.9f, cy - 0.006f, cx + side * (rx + 0.014f), cy - 0.016f, 0.004f, 0.001f); },
               Color::bytes(40, 26, 20));
    }
    // A soft shadow in the socket above the eye.
    p.fill([=](float x, float y) { return ellipseShape(x, y, cx, cy - 0.018f, rx * 1.2f, 0.016f); }, look.skin * 0.6f, 0.3f, 5.0f);
}

void paintBrow(Painter& p, const HumanLook& look, float cx, float cy, bool left)
{
    // Mirrors the curve: its thick end is by the nose and it thins to half at the temple. For the
    // left brow at 0.418 that is from x = 0.448 to 0.373.
    const float side = left ? -1.0f : 1.0f;
    const float thick = look.female ? 0.006f : 0.011f;
    // A bald head still has a hair colour, but that one reaches only the beard.
    const Color color = look.hairStyle == HairStyle::Bald ? Color::bytes(170, 166, 160) : look.hair * 0.8f;
    p.fill([=](float x, float y) {
        return curveShape(x, y, cx - side * 0.03f, cy + 0.004f, cx + side * 0.005f, cy - 0.018f, cx + side * 0.045f, cy + 0.002f, thick, thick * 0.5f);
    }, color);
}

void paintNoseAndMouth(Painter& p, const HumanLook& look)
{
    // The nose shows by its shadow on the unlit side, its nostrils and a light on its tip.
    p.fill([](float x, float y) { return curveShape(x, y, 0.515f, 0.45f, 0.53f, 0.53f, 0.52f, 0.565f, 0.006f, 0.012f); }, look.skin * 0.6f, 0.45f, 3.0f);
    p.fill([](float x, float y) { return ellipseShape(x, y, 0.5f, 0.578f, 0.036f, 0.01f); }, look.skin * 0.5f, 0.45f, 2.0f);
    p.fill([](float x, float y) { return ellipseShape(x, y, 0.48f, 0.572f, 0.009f, 0.005f); }, look.skin * 0.35f);
    p.fill([](float x, float y) { return ellipseShape(x, y, 0.52f, 0.572f, 0.009f, 0.005f); }, look.skin * 0.35f);
    p.fill([](float x, float y) { return circleShape(x, y, 0.495f, 0.555f, 0.01f); }, look.skin * 1.25f, 0.5f, 3.0f);

    // Women's lips go three quarters of the way from the skin to a red, men's about a third of the
    // way to a brown, so both follow the skin tone.
    const Color lips = look.female ? mix(look.skin, Color::bytes(170, 52, 58), 0.75f) : mix(look.skin, Color::bytes(150, 80, 70), 0.35f);
    p.fill([](float x, float y) { return ellipseShape(x, y, 0.5f, 0.633f, 0.052f, 0.011f); }, lips * 0.8f);
    // Overlaps the upper lip between y = 0.634 and 0.644, and the dark line between the lips is
    // then drawn over the join.
    p.fill([](float x, float y) { return ellipseShape(x, y, 0.5f, 0.647f, 0.045f, 0.013f); },
           [lips](float x, float y) { return shadedRound(lips, x, y, 0.5f, 0.645f, 0.05f, 0.02f) * 1.1f; });
    p.fill([](float x, float y) { return curveShape(x, y, 0.452f, 0.636f, 0.5f, 0.644f, 0.548f, 0.636f, 0.0025f, 0.0025f); }, lips * 0.35f);
}

// Runs after paintNoseAndMouth, because a full beard covers the mouth and then paints a lower lip
// of its own on top.
void paintBeard(Painter& p, const HumanLook& look, const Noise& strands)
{
    if (look.beard == Beard::None)
        return;
    if (look.beard == Beard::Stubble) {
        // Adding 0.004 pulls the outline in from the edge of the face, and 0.56 - y keeps the tint
        // to the part below that height.
        p.fill([&look](float x, float y) { return std::max(headShape(look, x, y) + 0.004f, 0.56f - y); },
               [&](float x, float y) { return look.hair * (0.6f + 0.4f * strands.gradient(x * 200.0f, y * 200.0f)); }, 0.35f, 3.0f);
        return;
    }
    // For Long the chin part is centred at y = 0.76 with a half height of 0.26, so it runs off the
    // bottom of the picture. For Full the values are 0.70 and 0.14, and it ends at 0.84.
    const float chinDepth = look.beard == Beard::Long ? 0.2f : 0.08f;
    auto beard = [&look, chinDepth](float x, float y) {
        // Subtracting 0.012 pushes the outline past the jaw, so the hair stands out from the face.
        const float jaw = std::max(headShape(look, x, y) - 0.012f, 0.555f - y);
        const float chin = ellipseShape(x, y, 0.5f, 0.66f + chinDepth * 0.5f, 0.16f - chinDepth * 0.15f, 0.06f + chinDepth);
        // The blend rounds the corner where the chin part leaves the jaw. The chin ellipse is cut
        // off above y = 0.57 so it cannot climb over the nose.
        return smoothUnion(jaw, std::max(chin, 0.57f - y), 0.03f);
    };
    p.fill(beard, [&](float x, float y) { return hairAt(look.hair, strands, x, y, 0.5f, 0.66f, 0.22f, 0.25f); });
    // Moustache, then the lower lip showing through.
    for (float side : {-1.0f, 1.0f})
        p.fill([side](float x, float y) { return curveShape(x, y, 0.5f, 0.603f, 0.5f + side * 0.06f, 0.6f, 0.5f + side * 0.075f, 0.648f, 0.013f, 0.006f); },
               [&](float x, float y) { return hairAt(look.hair * 0.9f, strands, x, y, 0.5f, 0.6f, 0.1f, 0.05f); });
    p.fill([](float x, float y) { return ellipseShape(x, y, 0.5f, 0.65f, 0.03f, 0.009f); }, mix(look.skin, Color::bytes(150, 80, 70), 0.4f) * 0.8f);
    p.fill([](float x, float y) { return curveShape(x, y, 0.468f, 0.638f, 0.5f, 0.65f, 0.532f, 0.638f, 0.0025f, 0.0025f); }, Color::bytes(40, 22, 18));
}

// Called before the torso, neck and head, which then cover all but the hair around them.
void paintHairBack(Painter& p, const HumanLook& look, const Noise& strands)
{
    if (look.hairStyle == HairStyle::Long) {
        p.fill([](float x, float y) { return smoothUnion(ellipseShape(x, y, 0.5f, 0.42f, 0.27f, 0.3f), boxShape(x, y, 0.5f, 0.68f, 0.27f, 0.22f, 0.1f), 0.05f); },
               [&](float x, float y) { return hairAt(look.hair * 0.75f, strands, x, y, 0.5f, 0.5f, 0.3f, 0.4f); });
    }
    // The bun spans y = 0.09 to 0.27, and its lower part disappears behind the head and the cap of
    // hair.
    if (look.hairStyle == HairStyle::Bun)
        p.fill([](float x, float y) { return circleShape(x, y, 0.5f, 0.18f, 0.09f); },
               [&](float x, float y) { return hairAt(look.hair, strands, x, y, 0.5f, 0.18f, 0.1f, 0.1f); });
}

void paintHairFront(Painter& p, const HumanLook& look, const Noise& strands)
{
    const float w = look.faceWidth;
    switch (look.hairStyle) {
    case HairStyle::Long:
    case HairStyle::Bun: {
        // A cap parted in the middle, sweeping down over the temples.
        auto cap = [w](float x, float y) {
            // 0 in the middle of the face and 1 or -1 at the cheekbones, so the hairline fits a
            // face of any width.
            const float side = (x - 0.5f) / w;
            // The hairline is at y = 0.30 in the middle and drops to 0.42 at the cheekbones.
            const float hairline = 0.3f + 0.03f * std::fabs(side) + 0.09f * side * side;
            return std::max(ellipseShape(x, y, 0.5f, 0.42f, w + 0.022f, 0.255f), y - hairline);
        };
        p.fill(cap, [&](float x, float y) { return hairAt(look.hair, strands, x, y, 0.5f, 0.38f, w, 0.22f); });
        // The parting ends at y = 0.29, just short of the hairline, so the dark line does not run
        // onto the forehead.
        p.fill([](float x, float y) { return capsuleShape(x, y, 0.5f, 0.19f, 0.5f, 0.29f, 0.003f); }, look.hair * 0.45f, 0.7f);
        if (look.hairStyle == HairStyle::Long) {
            // Two locks fall in front of the ears and join the cap to the mass of hair behind the
            // shoulders.
            for (float side : {-1.0f, 1.0f})
                p.fill([w, side](float x, float y) { return curveShape(x, y, 0.5f + side * (w - 0.03f), 0.3f, 0.5f + side * (w + 0.03f), 0.5f, 0.5f + side * (w + 0.01f), 0.78f, 0.03f, 0.05f); },
                       [&](float x, float y) { return hairAt(look.hair, strands, x, y, 0.5f, 0.5f, w + 0.06f, 0.35f); });
        }
        break;
    }
    case HairStyle::Short: {
        auto cap = [w](float x, float y) {
            const float side = (x - 0.5f) / w;
            // The sine gives the fringe an uneven edge, with one wave about every 0.105 of the
            // width.
            const float hairline = 0.28f + 0.02f * std::sin(x * 60.0f) + 0.12f * side * side;
            return std::max(ellipseShape(x, y, 0.5f, 0.42f, w + 0.012f, 0.262f), y - hairline);
        };
        p.fill(cap, [&](float x, float y) { return hairAt(look.hair, strands, x, y, 0.5f, 0.36f, w, 0.2f); });
        // Sideburns from y = 0.38 to 0.48 continue the cap down in front of the ears.
        for (float side : {-1.0f, 1.0f})
            p.fill([w, side](float x, float y) { return boxShape(x, y, 0.5f + side * (w - 0.01f), 0.43f, 0.014f, 0.05f, 0.01f); },
                   [&](float x, float y) { return hairAt(look.hair * 0.85f, strands, x, y, 0.5f, 0.4f, w, 0.2f); });
        break;
    }
    case HairStyle::Bald: {
        const Color grey = Color::bytes(190, 186, 180);
        // The tufts above the ears lean in opposite directions, as the sign of side also turns the
        // angle.
        for (float side : {-1.0f, 1.0f})
            p.fill([w, side](float x, float y) { return ellipseShape(x, y, 0.5f + side * (w - 0.005f), 0.43f, 0.035f, 0.07f, side * 0.3f); },
                   [&](float x, float y) { return hairAt(grey, strands, x, y, 0.5f, 0.42f, w, 0.2f); });
        // The lamp shines on the bare scalp.
        p.fill([](float x, float y) { return ellipseShape(x, y, 0.44f, 0.27f, 0.06f, 0.035f, -0.4f); }, look.skin * 1.35f, 0.35f, 6.0f);
        break;
    }
    }
}

// Paints from back to front, each layer over the last, so the order of the calls decides what
// hides what. The back hair comes before the body, the features after the skin, and the front hair
// after the brows and beard.
Picture paintHuman(const HumanLook& look)
{
    Painter p(portraitSize, portraitSize);
    const Noise strands(look.seed), grain(look.seed + 1), cloth(look.seed + 2);
    paintBackground(p, look.background, look.seed + 3);
    paintHairBack(p, look, strands);
    paintTorso(p, look, cloth);
    paintNeck(p, look);
    // The ears are centred on the edge of the face and painted before it, so the head hides their
    // inner halves.
    for (float side : {-1.0f, 1.0f})
        p.fill([&look, side](float x, float y) { return ellipseShape(x, y, 0.5f + side * look.faceWidth, 0.48f, 0.028f, 0.05f); },
               [&look](float x, float y) { return shadedRound(look.skin * 0.85f, x, y, 0.5f, 0.48f, 0.3f, 0.1f); });
    p.fill([&look](float x, float y) { return headShape(look, x, y); }, [&](float x, float y) { return skinAt(look, grain, x, y); });
    if (look.female)
        for (float side : {-1.0f, 1.0f})
            p.fill([side](float x, float y) { return ellipseShape(x, y, 0.5f + side * 0.1f, 0.56f, 0.04f, 0.025f); }, Color::bytes(200, 90, 80), 0.18f, 6.0f);
    if (look.wrinkles)
        for (int i = 0; i < 3; ++i) {
            // The three lines lie at y = 0.33, 0.352 and 0.374, between the hairline and the brows
            // at 0.41.
            const float yy = 0.33f + 0.022f * i;
            p.fill([yy](float x, float y) { return curveShape(x, y, 0.42f, yy + 0.005f, 0.5f, yy - 0.006f, 0.58f, yy + 0.005f, 0.002f, 0.002f); }, look.skin * 0.6f, 0.6f);
        }
    paintEye(p, look, 0.418f, 0.455f, true);
    paintEye(p, look, 0.582f, 0.455f, false);
    paintBrow(p, look, 0.418f, 0.41f, true);
    paintBrow(p, look, 0.582f, 0.41f, false);
    paintNoseAndMouth(p, look);
    paintBeard(p, look, strands);
    paintHairFront(p, look, strands);
    // Painted after the hair so that it cannot cover them. The ring's top just meets the lower end
    // of the ear, at y = 0.53.
    if (look.earrings)
        for (float side : {-1.0f, 1.0f})
            p.fill([&look, side](float x, float y) { return std::fabs(circleShape(x, y, 0.5f + side * (look.faceWidth + 0.005f), 0.545f, 0.016f)) - 0.004f; },
                   Color::bytes(230, 190, 80));
    paintFrame(p);
    return p.toImage();
}

// Filled by position like HumanLook, so the order of the four colours matters.
struct MinotaurLook {
    uint32_t seed;
    bool female;
    Color fur;
    Color muzzle;
    Color horn;
    Color background;
    // Horn size relative to the male's.
    float hornSize;
};

// Skull and muzzle melt into one outline. It takes no look, so male and female have the same head
// and differ in colours, horns and details.
float minotaurHead(float x, float y)
{
    return smoothUnion(ellipseShape(x, y, 0.5f, 0.4f, 0.19f, 0.19f), ellipseShape(x, y, 0.5f, 0.6f, 0.135f, 0.12f), 0.07f);
}

Picture paintMinotaur(const MinotaurLook& look)
{
    Painter p(portraitSize, portraitSize);
    const Noise fur(look.seed), grain(look.seed + 1);
    // The ellipsoid passed in sets only the shading. The fur pattern depends on x and y alone, so
    // it runs on unbroken where two furry parts meet.
    auto furAt = [&](const Color& base, float x, float y, float cx, float cy, float rx, float ry) {
        return shadedRound(base, x, y, cx, cy, rx, ry) * (0.85f + 0.25f * fur.fbm(x * 40.0f, y * 40.0f, 3));
    };
    paintBackground(p, look.background, look.seed + 3);

    // Mighty shoulders and a thick neck.
    p.fill([](float x, float y) { return ellipseShape(x, y, 0.5f, 1.1f, 0.52f, 0.36f); }, [&](float x, float y) { return furAt(look.fur * 0.9f, x, y, 0.5f, 1.0f, 0.55f, 0.4f); });
    if (look.female) {
        // A leather bodice with a laced front.
        p.fill([](float x, float y) { return ellipseShape(x, y, 0.5f, 1.06f, 0.34f, 0.2f); },
               [](float x, float y) { return shadedRound(Color::bytes(120, 62, 40), x, y, 0.5f, 1.0f, 0.36f, 0.25f); });
        for (int i = 0; i < 3; ++i) {
            const float ly = 0.9f + 0.03f * i;
            p.fill([ly](float x, float y) { return capsuleShape(x, y, 0.48f, ly, 0.52f, ly + 0.015f, 0.0035f); }, Color::bytes(210, 190, 150));
        }
        p.fill([](float x, float y) { return std::fabs(ellipseShape(x, y, 0.5f, 0.7f, 0.15f, 0.15f)) - 0.005f; }, Color::bytes(220, 180, 80));
    } else {
        p.fill([](float x, float y) { return capsuleShape(x, y, 0.15f, 0.82f, 0.85f, 1.1f, 0.035f); }, Color::bytes(70, 44, 26));
        p.fill([](float x, float y) { return std::fabs(boxShape(x, y, 0.3f, 0.9f, 0.035f, 0.035f, 0.008f)) - 0.008f; }, Color::bytes(150, 150, 155));
    }
    // Reaches from y = 0.64 to 0.88, so its upper end lies behind the head, which is painted
    // later.
    p.fill([](float x, float y) { return boxShape(x, y, 0.5f, 0.76f, 0.18f, 0.12f, 0.07f); }, [&](float x, float y) { return furAt(look.fur * 0.8f, x, y, 0.5f, 0.72f, 0.2f, 0.3f); });

    // Horns grow from under the brow's fur and sweep out and up, ridged towards the base.
    for (float side : {-1.0f, 1.0f}) {
        const float s = look.hornSize;
        const float bx = 0.5f + side * 0.1f;
        const float by = 0.3f;
        // At size 1 the tip is 0.37 from the middle at y = 0.05, still inside the frame. At 0.7 it
        // is 0.298 out at y = 0.119.
        const float tx = 0.5f + side * (0.13f + 0.24f * s);
        const float ty = 0.28f - 0.23f * s;
        p.fill([=](float x, float y) { return curveShape(x, y, bx, by, 0.5f + side * (0.15f + 0.3f * s), 0.3f, tx, ty, 0.04f * s + 0.007f, 0.006f); },
               [=](float x, float y) {
                   // Straight distance from the base as a share of 0.3 * s, so colour and ridges
                   // scale with the horn. It reaches 1 somewhat before the tip, and the clamp
                   // holds it there.
                   const float along = std::clamp(std::sqrt((x - bx) * (x - bx) + (y - by) * (y - by)) / (0.3f * s), 0.0f, 1.0f);
                   // The grooves darken by up to 8 percent at the base and fade to nothing. The 60
                   // radians make about nine and a half of them.
                   const float ridge = 1.0f - 0.08f * (1.0f - along) * (0.5f + 0.5f * std::sin(along * 60.0f));
                   return shadedRound(mix(look.horn * Color(0.62f, 0.55f, 0.45f), look.horn * 1.1f, smoothstep(0.0f, 0.8f, along)), x, y, (bx + tx) * 0.5f, (by + ty) * 0.5f, 0.2f, 0.2f) * ridge;
               });
    }
    // Ears stand out sideways below the horns.
    for (float side : {-1.0f, 1.0f}) {
        p.fill([side](float x, float y) { return ellipseShape(x, y, 0.5f + side * 0.235f, 0.37f, 0.075f, 0.032f, side * 0.45f); },
               [&](float x, float y) { return furAt(look.fur, x, y, 0.5f + side * 0.235f, 0.37f, 0.08f, 0.04f); });
        p.fill([side](float x, float y) { return ellipseShape(x, y, 0.5f + side * 0.245f, 0.372f, 0.05f, 0.015f, side * 0.45f); }, look.muzzle * 0.8f);
    }
    // Follows the horns and ears so that the fur covers their roots.
    p.fill(minotaurHead, [&](float x, float y) { return furAt(look.fur, x, y, 0.5f, 0.47f, 0.22f, 0.3f); });
    // A darker, shaggy tuft on the brow.
    for (int i = 0; i < 5; ++i) {
        // Five locks, from -0.056 to 0.056 about the middle. The factors 0.6, 1.4 and 1.2 in the
        // curve start them close together and let them spread below.
        const float dx = (i - 2) * 0.028f;
        p.fill([dx](float x, float y) { return curveShape(x, y, 0.5f + dx * 0.6f, 0.22f, 0.5f + dx * 1.4f, 0.26f, 0.5f + dx * 1.2f, 0.32f, 0.026f, 0.006f); },
               [&](float x, float y) { return furAt(look.fur * 0.82f, x, y, 0.5f, 0.27f, 0.1f, 0.07f); }, 1.0f, 2.5f);
    }

    // Broad muzzle with flared nostrils.
    p.fill([](float x, float y) { return ellipseShape(x, y, 0.5f, 0.63f, 0.128f, 0.08f); }, [&](float x, float y) { return shadedRound(look.muzzle, x, y, 0.5f, 0.6f, 0.13f, 0.1f); });
    for (float side : {-1.0f, 1.0f})
        p.fill([side](float x, float y) { return ellipseShape(x, y, 0.5f + side * 0.055f, 0.63f, 0.024f, 0.011f, side * 0.7f); }, Color::bytes(22, 14, 12));
    p.fill([](float x, float y) { return curveShape(x, y, 0.43f, 0.68f, 0.5f, 0.705f, 0.57f, 0.68f, 0.003f, 0.003f); }, look.muzzle * 0.4f);

    // Wide-set eyes under a heavy brow.
    for (float side : {-1.0f, 1.0f}) {
        // Unlike in paintEye, both eyes come from one loop, and side mirrors the lashes or the
        // brow.
        const float cx = 0.5f + side * 0.1f;
        const float cy = 0.43f;
        p.fill([=](float x, float y) { return ellipseShape(x, y, cx, cy, 0.028f, 0.019f); }, Color::bytes(200, 180, 150));
        p.fill([=](float x, float y) { return std::max(circleShape(x, y, cx, cy, 0.016f), ellipseShape(x, y, cx, cy, 0.028f, 0.019f)); }, look.female ? Color::bytes(90, 50, 20) : Color::bytes(120, 20, 10));
        p.fill([=](float x, float y) { return circleShape(x, y, cx, cy, 0.007f); }, Color::bytes(10, 8, 8));
        p.fill([=](float x, float y) { return circleShape(x, y, cx - 0.005f, cy - 0.005f, 0.0035f); }, Color::bytes(250, 250, 250));
        if (look.female) {
            for (int i = 0; i < 3; ++i) {
                // Angles of 0.3, 0.55 and 0.8 radians, measured from the outer corner upwards.
                const float a = (0.3f + 0.25f * i);
                p.fill([=](float x, float y) {
                    // The root sits on the outline of the eye, whose radii 0.028 and 0.019 are
                    // repeated here. Changing the eye's size without these would leave the lashes
                    // floating.
                    const float bx = cx + side * 0.028f * std::cos(a);
                    const float by = cy - 0.019f * std::sin(a);
                    return taperShape(x, y, bx, by, bx + side * 0.012f * std::cos(a), by - 0.012f * std::sin(a) - 0.004f, 0.003f, 0.001f);
                }, Color::bytes(20, 14, 12));
            }
        } else {
            // A scowl: the brow drops towards the nose.
            p.fill([=](float x, float y) { return taperShape(x, y, cx - side * 0.045f, cy - 0.012f, cx + side * 0.04f, cy - 0.04f, 0.012f, 0.008f); },
                   [&](float x, float y) { return furAt(look.fur * 0.55f, x, y, cx, cy, 0.05f, 0.05f); });
        }
    }

    // These go over the finished head: the lock covers part of the tuft, and the ring lies over
    // the muzzle.
    if (look.female) {
        for (float side : {-1.0f, 1.0f})
            p.fill([side](float x, float y) { return std::fabs(circleShape(x, y, 0.5f + side * 0.3f, 0.4f, 0.018f)) - 0.004f; }, Color::bytes(230, 190, 80));
        // A lock of hair falls between the horns.
        p.fill([](float x, float y) { return curveShape(x, y, 0.5f, 0.22f, 0.44f, 0.28f, 0.47f, 0.35f, 0.035f, 0.012f); },
               [&](float x, float y) { return furAt(Color::bytes(70, 40, 24), x, y, 0.48f, 0.28f, 0.06f, 0.08f); });
    } else {
        // A heavy iron ring through the nose.
        p.fill([](float x, float y) { return std::max(std::fabs(circleShape(x, y, 0.5f, 0.655f, 0.03f)) - 0.005f, 0.635f - y); },
               [](float x, float y) { return shadedRound(Color::bytes(210, 170, 70), x, y, 0.5f, 0.66f, 0.04f, 0.04f); });
    }
    paintFrame(p);
    return p.toImage();
}

} // namespace

// Long hair hangs over the ears here, and the last two values leave out earrings and wrinkles.
Picture paintHumanFemale1()
{
    return paintHuman({1001, true, Color::bytes(236, 196, 170), Color::bytes(150, 62, 28), Color::bytes(60, 120, 70),
                       Color::bytes(40, 100, 60), Color::bytes(70, 60, 52), HairStyle::Long, Beard::None, Clothing::Dress,
                       0.185f, 0.45f, false, false});
}

// The bun leaves the ears bare, so this is the portrait that gets earrings.
Picture paintHumanFemale2()
{
    return paintHuman({1002, true, Color::bytes(168, 116, 82), Color::bytes(34, 26, 24), Color::bytes(70, 45, 25),
                       Color::bytes(50, 70, 140), Color::bytes(58, 56, 70), HairStyle::Bun, Beard::None, Clothing::Dress,
                       0.18f, 0.5f, true, false});
}

// The stubble takes its tint from the brown hair colour, and the leather colour is reused,
// darkened, for the strap.
Picture paintHumanMale1()
{
    return paintHuman({1003, false, Color::bytes(220, 170, 135), Color::bytes(92, 60, 34), Color::bytes(70, 90, 120),
                       Color::bytes(110, 72, 40), Color::bytes(64, 58, 50), HairStyle::Short, Beard::Stubble, Clothing::Leather,
                       0.2f, 0.25f, false, false});
}

// The widest face with the least taper, for a square jaw. The blond colour serves hair, brows and
// beard alike, and the grey clothing colour becomes the mail.
Picture paintHumanMale2()
{
    return paintHuman({1004, false, Color::bytes(226, 182, 150), Color::bytes(200, 160, 80), Color::bytes(80, 120, 160),
                       Color::bytes(150, 150, 155), Color::bytes(54, 56, 64), HairStyle::Short, Beard::Full, Clothing::Chainmail,
                       0.205f, 0.2f, false, false});
}

// The near-white hair colour shows only in the beard, since brows and tufts use fixed greys when
// the head is bald.
Picture paintHumanMale3()
{
    return paintHuman({1005, false, Color::bytes(214, 170, 140), Color::bytes(215, 212, 205), Color::bytes(90, 90, 100),
                       Color::bytes(80, 40, 110), Color::bytes(50, 46, 60), HairStyle::Bald, Beard::Long, Clothing::Robe,
                       0.19f, 0.3f, false, true});
}

// Horns at 0.7 of full size are shorter and also thinner, as their thickness at the base follows
// the same factor.
Picture paintMinotaurFemale()
{
    return paintMinotaur({1101, true, Color::bytes(170, 120, 76), Color::bytes(150, 112, 96), Color::bytes(225, 215, 190),
                          Color::bytes(66, 54, 48), 0.7f});
}

Picture paintMinotaurMale()
{
    return paintMinotaur({1102, false, Color::bytes(88, 56, 34), Color::bytes(78, 62, 58), Color::bytes(215, 200, 170),
                          Color::bytes(60, 44, 40), 1.0f});
}

// Uses the same background and frame as the living portraits, so it matches them when shown in
// their place.
Picture paintDeadPortrait()
{
    Painter p(portraitSize, portraitSize);
    const Noise bone(1201);
    paintBackground(p, Color::bytes(50, 22, 20), 1202);
    const Color boneColor = Color::bytes(214, 204, 178);
    auto skull = [](float x, float y) {
        const float cranium = ellipseShape(x, y, 0.5f, 0.4f, 0.21f, 0.22f);
        const float face = boxShape(x, y, 0.5f, 0.58f, 0.15f, 0.1f, 0.06f);
        // The blend softens the step where the wide cranium meets the narrower box of the face.
        return smoothUnion(cranium, face, 0.05f);
    };
    p.fill(skull, [&](float x, float y) { return shadedRound(boneColor, x, y, 0.5f, 0.45f, 0.24f, 0.3f) * (0.9f + 0.12f * bone.fbm(x * 25.0f, y * 25.0f, 3)); });
    // Jaw with a row of teeth.
    p.fill([](float x, float y) { return boxShape(x, y, 0.5f, 0.7f, 0.11f, 0.05f, 0.04f); }, [&](float x, float y) { return shadedRound(boneColor * 0.9f, x, y, 0.5f, 0.68f, 0.15f, 0.1f); });
    // The dark strip goes under the teeth, so the gaps between them show as black.
    p.fill([](float x, float y) { return boxShape(x, y, 0.5f, 0.665f, 0.095f, 0.022f, 0.004f); }, Color::bytes(30, 20, 18));
    for (int i = 0; i < 8; ++i) {
        // Eight teeth from x = 0.416 to 0.584, centred on 0.5. Each is 0.019 wide at a spacing of
        // 0.024, which leaves gaps of 0.005.
        const float tx = 0.416f + i * 0.024f;
        p.fill([tx](float x, float y) { return boxShape(x, y, tx, 0.655f, 0.0095f, 0.014f, 0.004f); }, boneColor * 0.95f);
        p.fill([tx](float x, float y) { return boxShape(x, y, tx, 0.682f, 0.0095f, 0.012f, 0.004f); }, boneColor * 0.85f);
    }
    // Deep, empty sockets and the nose hole.
    for (float side : {-1.0f, 1.0f}) {
        p.fill([side](float x, float y) { return ellipseShape(x, y, 0.5f + side * 0.085f, 0.46f, 0.058f, 0.052f, side * 0.2f); }, Color::bytes(14, 8, 8));
        // A faint red glimmer deep in each socket, painted after the dark so that it is not
        // covered.
        p.fill([side](float x, float y) { return circleShape(x, y, 0.5f + side * 0.085f, 0.47f, 0.01f); }, Color::bytes(150, 30, 20), 0.6f, 4.0f);
    }
    // Subtracting 0.004 grows the triangle and rounds its corners.
    p.fill([](float x, float y) { return triangleShape(x, y, 0.5f, 0.52f, 0.47f, 0.585f, 0.53f, 0.585f) - 0.004f; }, Color::bytes(18, 10, 10));
    // A crack across the brow.
    p.fill([](float x, float y) { return curveShape(x, y, 0.56f, 0.2f, 0.52f, 0.28f, 0.6f, 0.36f, 0.003f, 0.0015f); }, Color::bytes(60, 50, 40));
    paintFrame(p);
    return p.toImage();
}
