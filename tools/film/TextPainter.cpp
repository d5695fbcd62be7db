// Paints short labels into generated pictures with FreeType.
#include "TextPainter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// Draws text into a picture by rendering one glyph at a time and blending it over the pixels
// below. The constructor opens FreeType and this font file; if either fails, face stays null and
// paint returns at once, so pictures are still made, without labels.
const char* const labelFont = "/usr/share/fonts/truetype/averia-gwf/AveriaGWF-Regular.ttf";

} // namespace

TextPainter::TextPainter(int pixelSize)
{
    FT_Library ftLibrary = nullptr;
    if (FT_Init_FreeType(&ftLibrary) != 0)
        return;
    library = ftLibrary;
    FT_Face ftFace = nullptr;
    if (FT_New_Face(ftLibrary, labelFont, 0, &ftFace) != 0)
        return;
    // A width of 0 makes it equal to the height.
    FT_Set_Pixel_Sizes(ftFace, 0, static_cast<FT_UInt>(pixelSize));
    face = ftFace;
}

TextPainter::~TextPainter()
{
    // The face must go first: closing the library also frees its faces, and a later FT_Done_Face
    // would use freed memory.
    if (face != nullptr)
        FT_Done_Face(static_cast<FT_Face>(face));
    if (library != nullptr)
        FT_Done_FreeType(static_cast<FT_Library>(library));
}

void TextPainter::paint(Picture& image, int x, int y, const std::string& text, float r, float g, float b) const
{
    if (face == nullptr)
        return;
    FT_Face ftFace = static_cast<FT_Face>(face);
    int penX = x;
    // Each byte is taken as one character code, so a multi-byte UTF-8 character would become
    // several glyphs.
    for (const char c : text) {
        if (FT_Load_Char(ftFace, static_cast<unsigned char>(c), FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot slot = ftFace->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int px = penX + slot->bitmap_left + static_cast<int>(column);
                // bitmap_top counts upward from the baseline while picture rows count downward,
                // hence the minus.
                const int py = y - slot->bitmap_top + static_cast<int>(row);
                if (px < 0 || py < 0 || px >= image.width || py >= image.height)
                    continue;
                const float coverage = bitmap.buffer[row * bitmap.pitch + column] / 255.0f;
                const uint8_t* under = image.pixel(px, py);
                image.set(px, py, under[0] / 255.0f * (1 - coverage) + r * coverage,
                          under[1] / 255.0f * (1 - coverage) + g * coverage,
                          under[2] / 255.0f * (1 - coverage) + b * coverage, 1.0f);
            }
        }
        // The advance is in 64ths of a pixel: 448 >> 6 moves the pen by 7.
        penX += static_cast<int>(slot->advance.x >> 6);
    }
}
