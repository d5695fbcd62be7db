// An 8-bit RGBA picture, top row first: what the generator paints, a frame read back from GL, what a test compares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Picture() = default;
    // Transparent black.
    Picture(int w, int h);

    uint8_t* pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    // The pixel at (x, y), y counted from the top; channel 0..3.
    uint8_t at(int x, int y, int channel) const { return pixel(x, y)[channel]; }
    // Colour components in 0..1, clamped and rounded to 8 bits.
    void set(int x, int y, float r, float g, float b, float a = 1.0f);
    // Mean of the red, green and blue channels over a rectangle (top-left origin).
    double meanBrightness(int x, int y, int w, int h) const;
};
