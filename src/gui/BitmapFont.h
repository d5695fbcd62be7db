// The bitmap font: glyph records from the XML description, one ready quad per printable character, and text layout.
#pragma once

#include "assets/Mesh.h"
#include "assets/MeshGeometry.h"
#include "assets/Texture.h"
#include "gui/Glyph.h"
#include "platform/WindowSize.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BitmapFont {
public:
    static constexpr int32_t firstCode = 32;
    static constexpr int32_t lastCode = 126;
    // The one character beyond ASCII, in the slot after the printable ones; the description and the texts write it
    // in UTF-8.
    static constexpr char returnSign = lastCode + 1;
    static constexpr const char* returnSignText = "\xE2\x86\xB5";
    static constexpr int32_t lineHeight = 27;

    // The laid-out text goes into the renderer's overlay list; without one the font only measures and builds.
    explicit BitmapFont(std::vector<Mesh*>* textList);
    // Takes what is still laid out off the renderer's list before its arrays go.
    ~BitmapFont();

    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Reads the program's font description; a missing or incomplete description ends the process.
    void loadDescription();
    void loadDescription(const char* path);
    // Reads a description into the font; false, with the reason, when it is unreadable or incomplete.
    bool readDescription(const char* path, std::string& problem);
    // Needs the description and the atlas texture.
    void buildGlyphMeshes();
    // Null when the font does not define the character.
    const Glyph* findGlyph(char c) const;
    // Lays out one string with its line's top-left corner at (x, y) window pixels and hands its quads to the renderer.
    void layoutText(const char* text, int32_t x, int32_t y);
    // Places the quads of the first count characters of text, as layoutText does, into quads; no list is touched.
    void placeText(const char* text, size_t count, int32_t x, int32_t y, Mesh* quads) const;
    // Empties the renderer's text list and frees every array that layoutText made.
    void releaseLaidOutText();

    int32_t screenWidth = platform::windowWidth;
    int32_t screenHeight = platform::windowHeight;
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;
    Glyph* glyphs = nullptr;
    Glyph* firstLower = nullptr;
    Glyph* firstUpper = nullptr;
    Glyph* firstDigit = nullptr;
    // The atlas, then the one quad that every glyph mesh views, made after it.
    std::unique_ptr<Texture> texture;
    std::unique_ptr<MeshGeometry> baseQuad;
    std::array<Mesh, returnSign - firstCode + 1> glyphMeshes;
    std::vector<Mesh*>* overlayText;
    // What a laid-out position without a glyph holds: once the quads are built, the base quad shrunk to nothing,
    // so that the renderer can draw it like any other.
    Mesh emptyQuad;

private:
    void insertGlyph(std::unique_ptr<Glyph> glyph);

    // The records of the glyph list, in no particular order.
    std::vector<std::unique_ptr<Glyph>> glyphStorage;
    // Every array handed to the renderer since the last release, the arrays of empty strings included.
    std::vector<std::unique_ptr<Mesh[]>> laidOutTexts;
};
