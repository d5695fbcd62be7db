// One tile message: a text and the pixel position of its top-left corner on the 1280 x 800 window.
#pragma once

#include <cstdint>

struct MessageEntry {
    // A string literal of the program; not owned.
    const char* text = nullptr;
    int32_t x = 0;
    int32_t y = 0;
};
