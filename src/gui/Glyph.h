// Where one character lies in the font atlas and how the pen moves over it.
#pragma once

#include <cstdint>

struct Glyph {
    struct Rect {
        int32_t x = 0;
        int32_t y = 0;
        int32_t w = 0;
        int32_t h = 0;
    };
    struct Offset {
        int32_t x = 0;
        int32_t y = 0;
    };

    char character = 0;
    // In atlas pixels, y counted down from the image's top row.
    Rect rect;
    Offset offset;
    int32_t advance = 0;
    // The next record in ascending character order; the font owns every record.
    Glyph* next = nullptr;
};
