// Reading pictures back from GL, and keeping them as test artefacts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An RGBA picture with its top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // The pixel at (x, y), y counted from the top; channel 0..3.
    uint8_t at(int x, int y, int channel) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + channel]; }
    // Mean of the red, green and blue channels over a rectangle (top-left origin).
    double meanBrightness(int x, int y, int w, int h) const;
};

// Reads the colour buffer of the bound read framebuffer (default: the window's back buffer).
Picture readPicture(int width, int height);

// A PNG file as an RGBA picture; an empty picture when it cannot be read.
Picture loadPicture(const std::string& path);
// How many pixels differ in red, green or blue; pictures of other sizes differ everywhere.
size_t differingPixels(const Picture& a, const Picture& b);

// Writes the picture as <artefact dir>/<name>.png and returns the path.
std::string saveArtefact(const Picture& picture, const std::string& name);
