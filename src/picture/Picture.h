// An 8-bit RGBA picture in memory, top row first, as the generator paints it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Image {
public:
    Image(int width, int height);

    int width() const { return w; }
    int height() const { return h; }
    uint8_t* pixel(int x, int y) { return &data[(static_cast<size_t>(y) * w + x) * 4]; }
    const uint8_t* pixel(int x, int y) const { return &data[(static_cast<size_t>(y) * w + x) * 4]; }
    // Colour components in 0..1, clamped and rounded to 8 bits.
    void set(int x, int y, float r, float g, float b, float a = 1.0f);
    const uint8_t* bytes() const { return data.data(); }

private:
    int w;
    int h;
    std::vector<uint8_t> data;
};
