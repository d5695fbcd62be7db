// An 8-bit RGBA picture in memory.
#include "picture/Picture.h"

#include <algorithm>
#include <cmath>

namespace {

uint8_t toByte(float value)
{
    // Clamping comes first because a scaled value beyond 255 would wrap in the cast; 0.5 gives
    // 127.5, which rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

} // namespace

// Widening `w` first carries the whole byte count in size_t, beyond int's range.
Picture::Picture(int w, int h)
    : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0)
{
}

void Picture::set(int x, int y, float r, float g, float b, float a)
{
    uint8_t* p = pixel(x, y);
    p[0] = toByte(r);
    p[1] = toByte(g);
    p[2] = toByte(b);
    p[3] = toByte(a);
}

// The rectangle must lie inside the picture; one without pixels yields 0 / 0, NaN.
double Picture::meanBrightness(int x, int y, int w, int h) const
{
    double sum = 0;
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col)
            sum += (at(col, row, 0) + at(col, row, 1) + at(col, row, 2)) / 3.0;
    return sum / (static_cast<double>(w) * h);
}
