// A grid of surface heights and the normal map derived from it.
#include "image/HeightField.h"

#include <algorithm>
#include <cmath>

HeightField::HeightField(int width, int height)
    : w(width), h(height), values(static_cast<size_t>(width) * height, 0.0f)
{
}

float HeightField::clamped(int x, int y) const
{
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    return values[static_cast<size_t>(y) * w + x];
}

// Tangent-space convention of every normal map we make: RGB = n * 0.5 + 0.5 with x towards the
// image's right, y towards the image's top (rows grow downwards, so y is minus the row slope) and
// z out of the surface; alpha is opaque.
Picture HeightField::toNormalMap(float strength) const
{
    Picture image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float slopeRight = (clamped(x + 1, y) - clamped(x - 1, y)) * 0.5f * strength;
            const float slopeDown = (clamped(x, y + 1) - clamped(x, y - 1)) * 0.5f * strength;
            const float nx = -slopeRight;
            const float ny = slopeDown;
            const float length = std::sqrt(nx * nx + ny * ny + 1.0f);
            image.set(x, y, (nx / length) * 0.5f + 0.5f, (ny / length) * 0.5f + 0.5f, (1.0f / length) * 0.5f + 0.5f);
        }
    }
    return image;
}
