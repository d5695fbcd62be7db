// Paints short labels into generated pictures with FreeType.
#pragma once

#include "picture/Picture.h"

#include <string>

class TextPainter {
public:
    // A font from Debian's Averia family; pixelSize is the height of the em square.
    explicit TextPainter(int pixelSize);
    ~TextPainter();

    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    bool ready() const { return face != nullptr; }
    // Paints the text with its baseline at y, starting at x, blended over the picture.
    void paint(Picture& image, int x, int y, const std::string& text, float r, float g, float b) const;

private:
    void* library = nullptr;
    void* face = nullptr;
};
