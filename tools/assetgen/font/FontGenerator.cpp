// Renders the printable ASCII glyphs of Averia Bold at 17 pixels, and draws a return sign the font lacks, into an atlas
// and writes its XML description.
#include "font/FontGenerator.h"

#include "picture/Picture.h"
#include "picture/PngWriter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* const fontFile = "/usr/share/fonts/truetype/averia-gwf/AveriaGWF-Bold.ttf";
const char* const baseName = "averia_bold_17";
const int pixelSize = 17;
const int firstCode = 32;
const int lastCode = 126;
const int atlasWidth = 256;
// Empty pixels around every glyph, so that filtering at a rect's edge never picks up a neighbour.
const int padding = 2;

struct RenderedGlyph {
    // The character as the description names it, in UTF-8.
    std::string id;
    int width = 0;
    int height = 0;
    int bearingX = 0;
    int bearingY = 0;
    int advance = 0;
    std::vector<uint8_t> coverage;
    int atlasX = 0;
    int atlasY = 0;
};

struct RenderedFont {
    std::string family;
    std::string style;
    int ascender = 0;
    std::vector<RenderedGlyph> glyphs;
};

bool renderGlyphs(RenderedFont& font)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face face = nullptr;
    bool ok = FT_New_Face(library, fontFile, 0, &face) == 0;
    if (!ok)
        fprintf(stderr, "assetgen: cannot open %s\n", fontFile);
    ok = ok && FT_Set_Pixel_Sizes(face, 0, pixelSize) == 0;
    if (ok) {
        font.family = face->family_name ? face->family_name : "";
        font.style = face->style_name ? face->style_name : "";
        font.ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    }
    for (int code = firstCode; ok && code <= lastCode; ++code) {
        ok = FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER) == 0;
        if (!ok)
            break;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        RenderedGlyph glyph;
        glyph.id = std::string(1, static_cast<char>(code));
        glyph.width = static_cast<int>(bitmap.width);
        glyph.height = static_cast<int>(bitmap.rows);
        glyph.bearingX = slot->bitmap_left;
        glyph.bearingY = slot->bitmap_top;
        glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
        for (int row = 0; row < glyph.height; ++row)
            for (int column = 0; column < glyph.width; ++column)
                glyph.coverage[static_cast<size_t>(row) * glyph.width + column] =
                    bitmap.buffer[row * bitmap.pitch + column];
        font.glyphs.push_back(std::move(glyph));
    }
    if (face)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok;
}

// The return sign, U+21B5, which the font does not have: a stem down on the right, a bar to the left and an arrowhead
// at its end, in strokes as heavy as the bold letters', standing on the baseline at the height of an x.
RenderedGlyph drawReturnSign()
{
    RenderedGlyph glyph;
    glyph.id = "\xE2\x86\xB5";
    glyph.width = 10;
    glyph.height = 9;
    glyph.bearingX = 1;
    glyph.bearingY = 9;
    glyph.advance = 12;
    glyph.coverage.assign(static_cast<size_t>(glyph.width) * glyph.height, 0);
    const auto ink = [&glyph](int column, int row) { glyph.coverage[static_cast<size_t>(row) * glyph.width + column] = 255; };
    for (int row = 0; row <= 6; ++row) {
        ink(8, row);
        ink(9, row);
    }
    for (int column = 2; column <= 9; ++column) {
        ink(column, 5);
        ink(column, 6);
    }
    // The head widens from its tip at the left edge, about the bar's middle between rows 5 and 6.
    for (int column = 0; column <= 3; ++column)
        for (int row = 0; row < glyph.height; ++row)
            if (std::abs(2.0f * static_cast<float>(row) - 11.0f) <= 1.8f * static_cast<float>(column) + 1.0f)
                ink(column, row);
    return glyph;
}

// Shelf packing in code order; returns the height the shelves need.
int packGlyphs(std::vector<RenderedGlyph>& glyphs)
{
    int penX = padding;
    int shelfY = padding;
    int shelfHeight = 0;
    for (RenderedGlyph& glyph : glyphs) {
        if (penX + glyph.width + padding > atlasWidth) {
            penX = padding;
            shelfY += shelfHeight + padding;
            shelfHeight = 0;
        }
        glyph.atlasX = penX;
        glyph.atlasY = shelfY;
        penX += glyph.width + padding;
        shelfHeight = std::max(shelfHeight, glyph.height);
    }
    return shelfY + shelfHeight + padding;
}

int nextPowerOfTwo(int value)
{
    int result = 1;
    while (result < value)
        result *= 2;
    return result;
}

// White everywhere, so that filtered edges keep the glyph's colour; the coverage goes into alpha.
Picture paintAtlas(const std::vector<RenderedGlyph>& glyphs, int height)
{
    Picture atlas(atlasWidth, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < atlasWidth; ++x)
            atlas.set(x, y, 1.0f, 1.0f, 1.0f, 0.0f);
    for (const RenderedGlyph& glyph : glyphs)
        for (int row = 0; row < glyph.height; ++row)
            for (int column = 0; column < glyph.width; ++column)
                atlas.pixel(glyph.atlasX + column, glyph.atlasY + row)[3] =
                    glyph.coverage[static_cast<size_t>(row) * glyph.width + column];
    return atlas;
}

std::string escaped(const std::string& text)
{
    std::string result;
    for (char c : text) {
        switch (c) {
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        case '"': result += "&quot;"; break;
        case '\'': result += "&apos;"; break;
        default: result += c; break;
        }
    }
    return result;
}

// The layout puts a quad's top at the line's top minus offset y; this offset puts every glyph's baseline
// one ascender below the line's top.
int baselineOffset(const RenderedGlyph& glyph, int ascender)
{
    return glyph.bearingY - ascender;
}

bool writeDescription(const RenderedFont& font, int atlasHeight, const std::string& path)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    fprintf(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    fprintf(file, "<font>\n");
    fprintf(file, "  <description size=\"%d\" family=\"%s\" style=\"%s\"/>\n", pixelSize,
            escaped(font.family).c_str(), escaped(font.style).c_str());
    fprintf(file, "  <texture width=\"%d\" height=\"%d\"/>\n", atlasWidth, atlasHeight);
    fprintf(file, "  <chars>\n");
    for (const RenderedGlyph& glyph : font.glyphs) {
        fprintf(file, "    <char id=\"%s\" advance=\"%d\" offset=\"%d %d\" rect=\"%d %d %d %d\"/>\n",
                escaped(glyph.id).c_str(), glyph.advance, glyph.bearingX,
                baselineOffset(glyph, font.ascender), glyph.atlasX, glyph.atlasY, glyph.width, glyph.height);
    }
    fprintf(file, "  </chars>\n");
    fprintf(file, "</font>\n");
    return fclose(file) == 0;
}

} // namespace

bool generateFont(const std::string& assetDirectory)
{
    RenderedFont font;
    if (!renderGlyphs(font))
        return false;
    // Last in the packing, so that every glyph of the font keeps its place in the atlas.
    font.glyphs.push_back(drawReturnSign());
    const int atlasHeight = nextPowerOfTwo(packGlyphs(font.glyphs));
    const std::string stem = assetDirectory + "/fonts/" + baseName;
    return writePng(paintAtlas(font.glyphs, atlasHeight), stem + ".PNG") &&
           writeDescription(font, atlasHeight, stem + ".xml");
}
