// Reading the font description, building the glyph quads and laying out text for the overlay.
#include "gui/BitmapFont.h"

#include "assets/AssetFile.h"
#include "assets/QuadVertex.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <tinyxml2.h>

namespace {

const char* const descriptionPath = "assets/fonts/averia_bold_17.xml";
// Hundreds of times our own description, and little enough to parse at start-up.
constexpr uint64_t largestDescriptionBytes = 16 << 20;

// A font without its description cannot show any text; the run ends before a glyph is used.
[[noreturn]] void descriptionFault(const char* path, const std::string& what)
{
    printf("Font description error: %s: %s\n", path, what.c_str());
    fflush(stdout);
    exit(1);
}

std::string lineOf(const tinyxml2::XMLNode* node)
{
    return "line " + std::to_string(node->GetLineNum());
}

// Converts like atoi: leading blanks, an optional sign, digits up to the first non-digit; out-of-range values clamp.
int32_t atoiPiece(const char* begin, const char* end)
{
    const char* p = begin;
    while (p < end && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    int64_t value = 0;
    while (p < end && std::isdigit(static_cast<unsigned char>(*p))) {
        value = value * 10 + (*p - '0');
        if (value > int64_t(INT32_MAX) + 1)
            value = int64_t(INT32_MAX) + 1;
        ++p;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        value = INT32_MAX;
    return static_cast<int32_t>(value);
}

int32_t atoiText(const char* text)
{
    return text ? atoiPiece(text, text + strlen(text)) : 0;
}

// Every single space ends a piece, so two spaces in a row make an empty piece, which counts as 0.
std::vector<int32_t> splitNumbers(const char* text)
{
    std::vector<int32_t> pieces;
    const char* start = text;
    for (const char* p = text;; ++p) {
        if (*p == ' ' || *p == '\0') {
            pieces.push_back(atoiPiece(start, p));
            start = p + 1;
        }
        if (*p == '\0')
            break;
    }
    return pieces;
}

// Reads the parts of the description one by one; the first thing missing is kept as the problem.
class DescriptionReader {
public:
    bool failed() const { return !problem.empty(); }
    void fail(const std::string& what)
    {
        if (problem.empty())
            problem = what;
    }

    const char* requiredAttribute(const tinyxml2::XMLElement* element, const char* name)
    {
        const char* value = element->Attribute(name);
        if (!value)
            fail("\"" + std::string(element->Name()) + "\" on " + lineOf(element) + " has no \"" + name +
                 "\" attribute");
        return value;
    }

    const tinyxml2::XMLElement* requiredChild(const tinyxml2::XMLElement* parent, const char* name)
    {
        const tinyxml2::XMLElement* child = parent->FirstChildElement(name);
        if (!child)
            fail("no \"" + std::string(name) + "\" element in \"" + parent->Name() + "\"");
        return child;
    }

    // Null when a required attribute is missing or malformed.
    std::unique_ptr<Glyph> readGlyph(const tinyxml2::XMLElement* element)
    {
        const char* id = requiredAttribute(element, "id");
        const char* offsetText = requiredAttribute(element, "offset");
        const char* rectText = requiredAttribute(element, "rect");
        if (failed())
            return nullptr;
        auto glyph = std::make_unique<Glyph>();
        glyph->character = id[0];
        glyph->advance = atoiText(element->Attribute("advance"));

        const std::vector<int32_t> offset = splitNumbers(offsetText);
        for (size_t i = 0; i + 1 < offset.size(); ++i)
            glyph->offset.x = offset[i];
        glyph->offset.y = offset.back();

        const std::vector<int32_t> rect = splitNumbers(rectText);
        if (rect.size() != 4) {
            fail("\"rect\" \"" + std::string(rectText) + "\" on " + lineOf(element) +
                 " is not four numbers separated by single spaces");
            return nullptr;
        }
        glyph->rect = {rect[0], rect[1], rect[2], rect[3]};
        return glyph;
    }

    std::string problem;
};

bool hasSlot(char c)
{
    const int code = static_cast<signed char>(c);
    return code >= BitmapFont::firstCode && code <= BitmapFont::lastCode;
}

} // namespace

BitmapFont::BitmapFont(std::vector<Mesh*>* textList) : overlayText(textList) {}

// The renderer's text list points into the arrays that go with the font.
BitmapFont::~BitmapFont()
{
    if (overlayText != nullptr)
        releaseLaidOutText();
}

void BitmapFont::loadDescription()
{
    loadDescription(descriptionPath);
}

void BitmapFont::loadDescription(const char* path)
{
    std::string problem;
    if (!readDescription(path, problem))
        descriptionFault(path, problem);
}

bool BitmapFont::readDescription(const char* path, std::string& problem)
{
    DescriptionReader reader;
    tinyxml2::XMLDocument document;
    std::string refusal;
    FILE* file = openAssetFile(path, largestDescriptionBytes, refusal);
    if (file == nullptr) {
        problem = "cannot be read: " + refusal;
        return false;
    }
    const tinyxml2::XMLError loaded = document.LoadFile(file);
    fclose(file);
    if (loaded != tinyxml2::XML_SUCCESS) {
        problem = std::string("cannot be read: ") + document.ErrorStr();
        return false;
    }
    const tinyxml2::XMLElement* font = document.FirstChildElement("font");
    if (!font) {
        problem = "no \"font\" element";
        return false;
    }
    const tinyxml2::XMLElement* description = reader.requiredChild(font, "description");
    if (description)
        reader.requiredAttribute(description, "size");
    const tinyxml2::XMLElement* atlas = reader.requiredChild(font, "texture");
    const tinyxml2::XMLElement* chars = reader.requiredChild(font, "chars");
    if (reader.failed()) {
        problem = reader.problem;
        return false;
    }
    textureWidth = atoiText(atlas->Attribute("width"));
    textureHeight = atoiText(atlas->Attribute("height"));
    if (textureWidth <= 0 || textureHeight <= 0) {
        problem = "the atlas size in \"texture\" is " + std::to_string(textureWidth) + " x " +
                  std::to_string(textureHeight);
        return false;
    }

    for (const tinyxml2::XMLNode* node = chars->FirstChild(); node; node = node->NextSibling()) {
        // Comments carry no glyph; any other node that is not an element means the file is not what it claims.
        if (node->ToComment())
            continue;
        const tinyxml2::XMLElement* element = node->ToElement();
        if (!element) {
            problem = "a child of \"chars\" on " + lineOf(node) + " is not an element";
            return false;
        }
        std::unique_ptr<Glyph> glyph = reader.readGlyph(element);
        if (!glyph) {
            problem = reader.problem;
            return false;
        }
        // The glyph table has no slot for other codes.
        const bool sign = std::strcmp(element->Attribute("id"), returnSignText) == 0;
        if (sign)
            glyph->character = returnSign;
        if (sign || hasSlot(glyph->character))
            insertGlyph(std::move(glyph));
    }
    return true;
}

void BitmapFont::insertGlyph(std::unique_ptr<Glyph> glyph)
{
    const signed char c = static_cast<signed char>(glyph->character);
    Glyph** link = &glyphs;
    while (*link && static_cast<signed char>((*link)->character) < c)
        link = &(*link)->next;
    glyph->next = *link;
    *link = glyph.get();
    if (c == '0')
        firstDigit = glyph.get();
    else if (c == 'A')
        firstUpper = glyph.get();
    else if (c == 'a')
        firstLower = glyph.get();
    glyphStorage.push_back(std::move(glyph));
}

void BitmapFont::buildGlyphMeshes()
{
    const QuadVertex vertices[4] = {
        {{0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f}},
        {{1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f}},
        {{1.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.0f}},
        {{0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f}},
    };
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    baseQuad = createQuadGeometry(vertices, indices);
    const Mesh base{baseQuad.get(), texture.get()};
    emptyQuad = base;
    emptyQuad.modelMatrix = glm::scale(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, 1.0f));

    const float atlasWidth = static_cast<float>(textureWidth);
    const float atlasHeight = static_cast<float>(textureHeight);
    const float halfScreenWidth = static_cast<float>(screenWidth) * 0.5f;
    const float halfScreenHeight = static_cast<float>(screenHeight) * 0.5f;
    for (const Glyph* glyph = glyphs; glyph; glyph = glyph->next) {
        // Of duplicates the one that lookups find, the first in the list, gives the quad too.
        if (findGlyph(glyph->character) != glyph)
            continue;
        const Glyph::Rect& rect = glyph->rect;
        Mesh& mesh = glyphMeshes[static_cast<size_t>(glyph->character - firstCode)];
        mesh = base;
        mesh.uvMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(static_cast<float>(rect.x) / atlasWidth,
                                                                  static_cast<float>(rect.y) / atlasHeight, 1.0f)) *
                        glm::scale(glm::mat4(1.0f), glm::vec3(static_cast<float>(rect.w) / atlasWidth,
                                                              static_cast<float>(rect.h) / atlasHeight, 1.0f));
        mesh.modelMatrix = glm::scale(glm::mat4(1.0f), glm::vec3(static_cast<float>(rect.w) / halfScreenWidth,
                                                                 static_cast<float>(rect.h) / halfScreenHeight, 1.0f));
    }
}

const Glyph* BitmapFont::findGlyph(char c) const
{
    const signed char wanted = static_cast<signed char>(c);
    // An unset shortcut sends the walk back to the head of the list.
    const Glyph* glyph = glyphs;
    if (wanted >= '0')
        glyph = firstDigit ? firstDigit : glyphs;
    if (wanted >= 'A')
        glyph = firstUpper ? firstUpper : glyphs;
    if (wanted >= 'a')
        glyph = firstLower ? firstLower : glyphs;
    // The list is ascending, so the walk can stop at the first greater character.
    while (glyph && static_cast<signed char>(glyph->character) < wanted)
        glyph = glyph->next;
    return glyph && glyph->character == c ? glyph : nullptr;
}

void BitmapFont::layoutText(const char* text, int32_t x, int32_t y)
{
    const size_t count = strlen(text);
    std::unique_ptr<Mesh[]> quads(new Mesh[count]);
    placeText(text, count, x, y, quads.get());
    for (size_t i = 0; i < count; ++i)
        overlayText->push_back(&quads[i]);
    laidOutTexts.push_back(std::move(quads));
}

void BitmapFont::placeText(const char* text, size_t count, int32_t x, int32_t y, Mesh* quads) const
{
    std::fill(quads, quads + count, emptyQuad);
    const float width = static_cast<float>(screenWidth);
    const float height = static_cast<float>(screenHeight);
    // Metrics may take any 32-bit value, so the pixel sums are formed in 64 bits, where they cannot overflow.
    int64_t penX = 0;
    int64_t lineY = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = text[i];
        if (c == '\n') {
            // Repeats the quad before it; a text that opens with a line feed keeps an empty quad there.
            if (i > 0)
                quads[i] = quads[i - 1];
            lineY += lineHeight;
            penX = 0;
            continue;
        }
        // The return sign's bytes lay out as one glyph; its further bytes have no slot and stay empty quads.
        const bool signHere = std::strncmp(text + i, returnSignText, std::strlen(returnSignText)) == 0;
        const Glyph* glyph = signHere ? findGlyph(returnSign) : hasSlot(c) ? findGlyph(c) : nullptr;
        // A character the font lacks stays an empty quad that draws nothing and moves no pen.
        if (!glyph)
            continue;
        const Mesh& glyphMesh = glyphMeshes[static_cast<size_t>(glyph->character - firstCode)];
        quads[i] = glyphMesh;
        const float left = static_cast<float>(penX + x) / width * 2.0f - 1.0f;
        const int64_t top = int64_t{glyph->rect.h} - glyph->offset.y + lineY + y;
        const float bottom = (1.0f - static_cast<float>(top) / height) * 2.0f - 1.0f;
        quads[i].modelMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(left, bottom, 1.0f)) * glyphMesh.modelMatrix;
        penX += glyph->advance;
    }
}

void BitmapFont::releaseLaidOutText()
{
    overlayText->clear();
    laidOutTexts.clear();
}
