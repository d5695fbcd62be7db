// Paints antialiased shapes onto an RGBA picture.
#include "image/Painter.h"

#include <algorithm>
#include <cmath>

// Blends shapes into two row-major arrays, one of colours and one of alphas, which start black and
// fully transparent. Each fill or paintAll goes over what is already there, so the order of calls
// is the stacking order, and toImage copies the current state without changing it. The free
// functions below return signed distances, negative inside, and are meant to be called from the
// Shape given to fill; smoothUnion joins two such distances into one.
Painter::Painter(int width, int height)
    : w(width), h(height), colors(static_cast<size_t>(width) * height), alphas(static_cast<size_t>(width) * height, 0.0f)
{
}

void Painter::fill(const Shape& shape, const Shading& shading, float opacity, float softness)
{
    // One pixel's length in unit coordinates, taken along the longer side: 1/256 for a picture of
    // 256 by 128.
    const float pixel = 1.0f / static_cast<float>(std::max(w, h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Samples at the pixel's centre: in a picture 4 wide, column 0 lies at 0.125.
            const float ux = (x + 0.5f) / w;
            const float uy = (y + 0.5f) / h;
            const float d = shape(ux, uy) / (pixel * softness);
            // Here d counts softness widths from the outline. On the outline the cover is 0.5,
            // half a width inside it reaches 1, and half a width outside it is 0, before opacity
            // scales it.
            const float cover = std::clamp(0.5f - d, 0.0f, 1.0f) * opacity;
            if (cover <= 0.0f)
                continue;
            const size_t i = static_cast<size_t>(y) * w + x;
            colors[i] = mix(colors[i], shading(ux, uy), cover);
            // Cover takes its share of the transparency still left: 0.5 over 0.5 gives 0.75, so
            // alpha approaches 1 without passing it.
            alphas[i] = alphas[i] + (1.0f - alphas[i]) * cover;
        }
    }
}

void Painter::fill(const Shape& shape, const Color& color, float opacity, float softness)
{
    fill(shape, [color](float, float) { return color; }, opacity, softness);
}

void Painter::paintAll(const std::function<Color(float x, float y, float& alpha)>& paint)
{
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            // A paint function that leaves alpha alone covers the pixel fully. Its value is not
            // clamped here, so it has to stay in 0..1.
            float alpha = 1.0f;
            const Color c = paint((x + 0.5f) / w, (y + 0.5f) / h, alpha);
            colors[i] = mix(colors[i], c, alpha);
            alphas[i] = alphas[i] + (1.0f - alphas[i]) * alpha;
        }
    }
}

Picture Painter::toImage() const
{
    Picture image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            image.set(x, y, colors[i].r, colors[i].g, colors[i].b, alphas[i]);
        }
    return image;
}

float circleShape(float x, float y, float cx, float cy, float r)
{
    return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r;
}

float ellipseShape(float x, float y, float cx, float cy, float rx, float ry, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Turns the point back by the angle, so that the ellipse's axes line up with x and y. Then k
    // is 1 on the outline, and both radii must be non-zero.
    const float dx = (x - cx) * c + (y - cy) * s;
    const float dy = -(x - cx) * s + (y - cy) * c;
    const float k = std::sqrt((dx / rx) * (dx / rx) + (dy / ry) * (dy / ry));
    return (k - 1.0f) * std::min(rx, ry);
}

float boxShape(float x, float y, float cx, float cy, float halfWidth, float halfHeight, float cornerRadius)
{
    // Measures against a box shrunk by the corner radius, which the last term adds back as
    // rounding. For half sizes 0.3 and 0.2 with radius 0.05, the centre has q of -0.25 and -0.15,
    // giving -0.15 - 0.05 = -0.2.
    const float qx = std::fabs(x - cx) - (halfWidth - cornerRadius);
    const float qy = std::fabs(y - cy) - (halfHeight - cornerRadius);
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - cornerRadius;
}

float capsuleShape(float x, float y, float ax, float ay, float bx, float by, float r)
{
    return taperShape(x, y, ax, ay, bx, by, r, r);
}

float taperShape(float x, float y, float ax, float ay, float bx, float by, float ra, float rb)
{
    const float px = x - ax;
    const float py = y - ay;
    const float dx = bx - ax;
    const float dy = by - ay;
    // Finds the closest place on the segment, 0 at a and 1 at b. The 1e-9 floor avoids dividing by
    // zero when both ends coincide; t is then 0 and the shape is a circle of radius ra.
    const float t = std::clamp((px * dx + py * dy) / std::max(dx * dx + dy * dy, 1e-9f), 0.0f, 1.0f);
    const float ex = px - dx * t;
    const float ey = py - dy * t;
    return std::sqrt(ex * ex + ey * ey) - (ra + (rb - ra) * t);
}

float curveShape(float x, float y, float ax, float ay, float cx, float cy, float bx, float by, float ra, float rb)
{
    // The curve as a chain of short tapered pieces is exact enough at portrait sizes.
    const int pieces = 12;
    float best = 1e9f;
    float px = ax;
    float py = ay;
    for (int i = 1; i <= pieces; ++i) {
        const float t = static_cast<float>(i) / pieces;
        const float u = 1.0f - t;
        const float qx = u * u * ax + 2.0f * u * t * cx + t * t * bx;
        const float qy = u * u * ay + 2.0f * u * t * cy + t * t * by;
        // Piece i starts at the thickness where piece i - 1 ended, so the chain has no steps in
        // its width.
        const float r0 = ra + (rb - ra) * (t - 1.0f / pieces);
        const float r1 = ra + (rb - ra) * t;
        best = std::min(best, taperShape(x, y, px, py, qx, qy, r0, r1));
        px = qx;
        py = qy;
    }
    return best;
}

float triangleShape(float x, float y, float ax, float ay, float bx, float by, float cx, float cy)
{
    // Distance to the nearest edge, negative when the point is on the inner side of all three.
    auto edge = [x, y](float x0, float y0, float x1, float y1) {
        const float dx = x1 - x0;
        const float dy = y1 - y0;
        const float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / std::max(dx * dx + dy * dy, 1e-9f), 0.0f, 1.0f);
        const float ex = x - x0 - dx * t;
        const float ey = y - y0 - dy * t;
        return std::sqrt(ex * ex + ey * ey);
    };
    auto side = [x, y](float x0, float y0, float x1, float y1) { return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0); };
    const float d = std::min({edge(ax, ay, bx, by), edge(bx, by, cx, cy), edge(cx, cy, ax, ay)});
    const float s0 = side(ax, ay, bx, by);
    const float s1 = side(bx, by, cx, cy);
    const float s2 = side(cx, cy, ax, ay);
    // The three signs agree for an inner point whichever way round the corners are given, so both
    // directions are accepted.
    const bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    return inside ? -d : d;
}

float smoothUnion(float a, float b, float k)
{
    // Once the distances differ by k or more, h is 0 or 1 and the result is the plain minimum.
    // When they are equal, h is 0.5 and the result lies k / 4 lower, which fills the seam. A k of
    // zero would divide by zero.
    const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1.0f - h);
}
