// An 8-bit RGBA picture in memory.
#include "image/Image.h"

#include <algorithm>
#include <cmath>

namespace {

uint8_t toByte(float value)
{
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

} // namespace

Image::Image(int width, int height)
    : w(width), h(height), data(static_cast<size_t>(width) * height * 4, 0)
{
}

void Image::set(int x, int y, float r, float g, float b, float a)
{
    uint8_t* p = pixel(x, y);
    p[0] = toByte(r);
    p[1] = toByte(g);
    p[2] = toByte(b);
    p[3] = toByte(a);
}
