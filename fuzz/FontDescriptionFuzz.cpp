// Feeds arbitrary bytes to the font description reader through a file, and checks the glyph list it promises.
#include "gui/BitmapFont.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

void require(bool condition)
{
    if (!condition)
        abort();
}

// The glyph list is in ascending signed order, holds only codes with a slot, and every glyph is found.
void checkGlyphs(const BitmapFont& font)
{
    int previous = -1000;
    for (const Glyph* glyph = font.glyphs; glyph; glyph = glyph->next) {
        const int code = static_cast<signed char>(glyph->character);
        require(code >= BitmapFont::firstCode && code <= BitmapFont::returnSign);
        require(code >= previous);
        previous = code;
        const Glyph* found = font.findGlyph(glyph->character);
        require(found != nullptr && found->character == glyph->character);
    }
    for (int c = -128; c < 128; ++c)
        font.findGlyph(static_cast<char>(c));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/dungeon-font-fuzz-" + std::to_string(getpid()) + ".xml";
    FILE* file = fopen(path.c_str(), "wb");
    require(file != nullptr);
    require(fwrite(data, 1, size, file) == size);
    fclose(file);

    BitmapFont font(nullptr);
    std::string problem;
    if (font.readDescription(path.c_str(), problem)) {
        require(font.textureWidth > 0 && font.textureHeight > 0);
        checkGlyphs(font);
    } else {
        require(!problem.empty());
    }
    return 0;
}
