// A grid of surface heights, measured in pixels, from which tangent-space normal maps are made.
#pragma once

#include "picture/Picture.h"

#include <vector>

class HeightField {
public:
    HeightField(int width, int height);

    int width() const { return w; }
    int height() const { return h; }
    float& at(int x, int y) { return values[static_cast<size_t>(y) * w + x]; }
    // Coordinates outside the grid read the nearest edge, as a clamped texture does.
    float clamped(int x, int y) const;

    // The normal map of the surface; a larger strength exaggerates the relief.
    Picture toNormalMap(float strength) const;

private:
    int w;
    int h;
    std::vector<float> values;
};
