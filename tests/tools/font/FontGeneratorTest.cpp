// The generated font: its description matches its atlas, and laid-out text sits on one baseline.
#include "support/BuildPaths.h"
#include "font/FontGenerator.h"
#include "picture/Picture.h"
#include "picture/PngWriter.h"

#include <SDL_image.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <tinyxml2.h>
#include <unistd.h>

namespace {

// Generates the font once into a directory of its own, then checks the description and the atlas
// against each other and against text laid out from them. The suite set-up runs the generator;
// before each test the XML is parsed into glyph records keyed by one char, and the PNG is unpacked
// into plain RGBA bytes. The layout tests draw strings from those two alone, so a wrong offset,
// advance or rect shows up as misplaced ink. A char cannot hold the multi-byte return sign, so it
// is stored as 0x7f, which follows '~' and sorts last in the map.
const char returnSignSlot = '\x7f';

// One entry of the description. The rect is the glyph's place in the atlas; the offset is
// subtracted from the line's top, so a negative offsetY moves the glyph down. The advance alone
// moves the pen, whatever the rect's width.
struct DescribedGlyph {
    int advance = 0;
    int offsetX = 0, offsetY = 0;
    int x = 0, y = 0, w = 0, h = 0;
};

// The atlas as tightly packed rows of four bytes a pixel, alpha last. In an atlas 100 pixels wide,
// the alpha at (2, 1) is byte (100 + 2) * 4 + 3 = 411. Coordinates are not checked, so callers
// must stay inside width and height.
struct Atlas {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    uint8_t alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so a comparison of two files must also rule out emptiness.
std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class GeneratedFontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // One directory per process: the test runner starts every test in a process of its own, in parallel.
        directory = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                              ("dungeon_font_test_" + std::to_string(getpid())));
        // The tests look for both generated files under "fonts", so that folder is made before the
        // generator is called.
        std::filesystem::create_directories(*directory / "fonts");
        ASSERT_TRUE(generateFont(directory->string()));
    }

    static void TearDownTestSuite()
    {
        std::filesystem::remove_all(*directory);
        delete directory;
        directory = nullptr;
    }

    // Runs before each test on a fresh fixture, so the map and the order list start empty. A
    // failed ASSERT here keeps the test's body from running on half-loaded data.
    void SetUp() override
    {
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.LoadFile((*directory / "fonts/averia_bold_17.xml").c_str()), tinyxml2::XML_SUCCESS);
        const tinyxml2::XMLElement* font = document.FirstChildElement("font");
        ASSERT_NE(font, nullptr);
        const tinyxml2::XMLElement* description = font->FirstChildElement("description");
        ASSERT_NE(description, nullptr);
        ASSERT_EQ(description->IntAttribute("size"), 17);
        const tinyxml2::XMLElement* texture = font->FirstChildElement("texture");
        ASSERT_NE(texture, nullptr);
        describedWidth = texture->IntAttribute("width");
        describedHeight = texture->IntAttribute("height");
        const tinyxml2::XMLElement* chars = font->FirstChildElement("chars");
        ASSERT_NE(chars, nullptr);
        for (const tinyxml2::XMLElement* entry = chars->FirstChildElement(); entry;
             entry = entry->NextSiblingElement()) {
            const char* id = entry->Attribute("id");
            const char* offset = entry->Attribute("offset");
            const char* rect = entry->Attribute("rect");
            ASSERT_TRUE(id && offset && rect);
            // The return sign is the one character beyond ASCII; it is kept under the slot after '~'.
            const bool returnSign = std::string(id) == "\xE2\x86\xB5";
            // Any id but the return sign must be a single byte, or id[0] below would silently
            // stand for a longer string.
            ASSERT_TRUE(returnSign || std::string(id).size() == 1u) << "id \"" << id << "\"";
            const char key = returnSign ? returnSignSlot : id[0];
            DescribedGlyph glyph;
            glyph.advance = entry->IntAttribute("advance");
            ASSERT_EQ(sscanf(offset, "%d %d", &glyph.offsetX, &glyph.offsetY), 2);
            ASSERT_EQ(sscanf(rect, "%d %d %d %d", &glyph.x, &glyph.y, &glyph.w, &glyph.h), 4);
            // Checked before the assignment, which would otherwise overwrite the earlier entry and
            // hide the duplicate.
            ASSERT_EQ(glyphs.count(key), 0u) << "'" << key << "' described twice";
            glyphs[key] = glyph;
            // The map sorts by key and so loses the order of the file; this list keeps it for the
            // test of that order.
            describedOrder.push_back(key);
        }

        SDL_Surface* loaded = IMG_Load((*directory / "fonts/averia_bold_17.PNG").c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        // Packed ABGR8888 lies in memory as R, G, B, A on a little-endian machine, which is the
        // byte order the atlas reads.
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
        // Taken from the surface as loaded, and before it is freed: the converted one has 32 bits
        // whatever the file held.
        atlasBitsPerPixel = loaded->format->BitsPerPixel;
        SDL_FreeSurface(loaded);
        ASSERT_NE(surface, nullptr);
        atlas.width = surface->w;
        atlas.height = surface->h;
        atlas.rgba.resize(static_cast<size_t>(atlas.width) * atlas.height * 4);
        // Copied row by row because a surface's pitch may be larger than width * 4, while the
        // atlas has no padding.
        for (int row = 0; row < atlas.height; ++row)
            std::copy_n(static_cast<const uint8_t*>(surface->pixels) + row * surface->pitch, atlas.width * 4,
                        atlas.rgba.data() + static_cast<size_t>(row) * atlas.width * 4);
        SDL_FreeSurface(surface);
    }

    // Draws a line of text the way the text layout places its quads: left at x + pen, top at y - offset y.
    Picture composite(const std::string& text, int x, int y, int width, int height) const
    {
        Picture picture(width, height);
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                picture.set(column, row, 0.0f, 0.0f, 0.0f);
        int pen = 0;
        for (char c : text) {
            // at() throws for a character the description lacks, instead of inserting an empty
            // glyph. The quads are not clipped here, so the caller picks an origin and a picture
            // size that hold the whole text.
            const DescribedGlyph& glyph = glyphs.at(c);
            const int left = x + pen;
            const int top = y - glyph.offsetY;
            for (int row = 0; row < glyph.h; ++row)
                for (int column = 0; column < glyph.w; ++column) {
                    const uint8_t a = atlas.alpha(glyph.x + column, glyph.y + row);
                    uint8_t* p = picture.pixel(left + column, top + row);
                    // The larger value wins, so where two quads overlap, the empty edge of the
                    // later one does not erase ink already drawn.
                    p[0] = p[1] = p[2] = std::max(p[0], a);
                }
            pen += glyph.advance;
        }
        return picture;
    }

    // Shared by the suite's tests and owned from SetUpTestSuite to TearDownTestSuite, which also
    // deletes the folder on disk.
    static std::filesystem::path* directory;
    int describedWidth = 0, describedHeight = 0;
    int atlasBitsPerPixel = 0;
    std::map<char, DescribedGlyph> glyphs;
    std::vector<char> describedOrder;
    Atlas atlas;
};

std::filesystem::path* GeneratedFontTest::directory = nullptr;

TEST_F(GeneratedFontTest, DescribesEveryPrintableCodeThenTheReturnSignAndTheAtlasSize)
{
    for (int code = 32; code <= 126; ++code)
        EXPECT_EQ(glyphs.count(static_cast<char>(code)), 1u) << "code " << code;
    EXPECT_EQ(glyphs.begin()->first, ' ');
    EXPECT_EQ(glyphs.rbegin()->first, returnSignSlot);
    // In code order, the return sign last: the shelves are packed in this order, so adding it moved no glyph.
    ASSERT_EQ(describedOrder.size(), 96u);
    // Stops one short of the end, as the last entry is not in the run from ' ': index 94 is 32 +
    // 94 = 126, '~', and index 95 is the return sign.
    for (size_t i = 0; i + 1 < describedOrder.size(); ++i)
        EXPECT_EQ(describedOrder[i], static_cast<char>(' ' + i));
    EXPECT_EQ(describedOrder.back(), returnSignSlot);
    EXPECT_EQ(glyphs.at(returnSignSlot).y, glyphs.at('~').y) << "on the last shelf, so the atlas kept its height";
    EXPECT_EQ(atlasBitsPerPixel, 32);
    EXPECT_EQ(describedWidth, atlas.width);
    EXPECT_EQ(describedHeight, atlas.height);
    EXPECT_GT(atlas.width, 0);
    EXPECT_GT(atlas.height, 0);
}

TEST_F(GeneratedFontTest, EveryGlyphRectLiesInsideTheAtlasAndHoldsAllOfItsInk)
{
    // One flag per atlas pixel, set by the rect that claims it. It serves twice: a flag already
    // set means two rects overlap, and those still clear at the end are the gaps to search for
    // stray ink.
    std::vector<bool> covered(static_cast<size_t>(atlas.width) * atlas.height, false);
    for (const auto& [character, glyph] : glyphs) {
        SCOPED_TRACE(std::string("glyph '") + character + "'");
        EXPECT_GE(glyph.x, 0);
        EXPECT_GE(glyph.y, 0);
        EXPECT_GE(glyph.w, 0);
        EXPECT_GE(glyph.h, 0);
        // These two are ASSERTs because the loop below indexes the flags and the atlas with the
        // rect's pixels, and a rect past the edge would read outside them.
        ASSERT_LE(glyph.x + glyph.w, atlas.width);
        ASSERT_LE(glyph.y + glyph.h, atlas.height);
        int ink = 0;
        for (int row = glyph.y; row < glyph.y + glyph.h; ++row)
            for (int column = glyph.x; column < glyph.x + glyph.w; ++column) {
                EXPECT_FALSE(covered[static_cast<size_t>(row) * atlas.width + column]) << "rects overlap";
                covered[static_cast<size_t>(row) * atlas.width + column] = true;
                ink += atlas.alpha(column, row) >= 128;
            }
        // A space has nothing to draw, so only its advance matters.
        if (character != ' ') {
            EXPECT_GT(ink, 0) << "no ink in the rect";
        }
        EXPECT_GT(glyph.advance, 0);
    }
    // Coverage outside every rect would be cut off or bleed into a neighbour.
    int stray = 0;
    // Stricter than the ink count above: outside the rects even the faintest non-zero alpha
    // counts, not just 128 and more.
    for (int row = 0; row < atlas.height; ++row)
        for (int column = 0; column < atlas.width; ++column)
            stray += !covered[static_cast<size_t>(row) * atlas.width + column] && atlas.alpha(column, row) != 0;
    EXPECT_EQ(stray, 0);
}

TEST_F(GeneratedFontTest, GlyphsAreWhiteWithTheirCoverageInAlpha)
{
    // Fully transparent pixels are held to white as well; only alpha may tell ink from background.
    for (int row = 0; row < atlas.height; ++row)
        for (int column = 0; column < atlas.width; ++column) {
            const uint8_t* p = &atlas.rgba[(static_cast<size_t>(row) * atlas.width + column) * 4];
            ASSERT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255) << "at " << column << ", " << row;
        }
    // A full stem of a capital is solid.
    const DescribedGlyph& letter = glyphs.at('I');
    uint8_t strongest = 0;
    // Scans the rect's middle row, where the stem is crossed clear of any serifs at top and
    // bottom.
    for (int column = letter.x; column < letter.x + letter.w; ++column)
        strongest = std::max(strongest, atlas.alpha(column, letter.y + letter.h / 2));
    EXPECT_EQ(strongest, 255);
}

// Four times larger, so that single pixels can be judged by eye.
Picture magnified(const Picture& picture)
{
    const int factor = 4;
    Picture large(picture.width * factor, picture.height * factor);
    // Integer division repeats each source pixel over a 4 x 4 block: columns 4 to 7 all read
    // source column 1.
    for (int row = 0; row < large.height; ++row)
        for (int column = 0; column < large.width; ++column)
            std::copy_n(picture.pixel(column / factor, row / factor), 4, large.pixel(column, row));
    return large;
}

// The lowest row of a glyph's quad on screen that is mostly covered.
int lowestSolidRow(const Picture& picture, int left, int width)
{
    // Searches upwards, so the first hit is the lowest row. Only the columns given are looked at,
    // but over the picture's full height; -1 means that they hold no pixel of 128 or more.
    for (int row = picture.height - 1; row >= 0; --row)
        for (int column = left; column < left + width; ++column)
            if (picture.pixel(column, row)[0] >= 128)
                return row;
    return -1;
}

TEST_F(GeneratedFontTest, LaidOutTextSitsOnOneBaseline)
{
    const std::string text = "Der Schatz!!";
    const int x = 20, y = 10;
    const Picture picture = composite(text, x, y, 200, 40);
    std::filesystem::create_directories(DUNGEON_ARTEFACT_DIR);
    ASSERT_TRUE(writePng(magnified(picture), std::string(DUNGEON_ARTEFACT_DIR) + "/font_baseline.png"));

    // Letters with flat feet end on the baseline row; round ones may overshoot it by a pixel.
    const std::string flat = "DrhzI!";
    int baseline = -1;
    int pen = 0;
    for (char c : text + "I") {
        const DescribedGlyph& glyph = glyphs.at(c);
        if (c != ' ' && c != 'I') {
            const int bottom = lowestSolidRow(picture, x + pen, glyph.w);
            // The first flat letter, the 'D', sets the row that all later letters are measured
            // against.
            if (baseline < 0 && flat.find(c) != std::string::npos)
                baseline = bottom;
            SCOPED_TRACE(std::string("glyph '") + c + "'");
            if (flat.find(c) != std::string::npos) {
                EXPECT_EQ(bottom, baseline);
            } else {
                EXPECT_NEAR(bottom, baseline, 1);
            }
        }
        // Spaces are not measured but still advance the pen, exactly as in composite(); otherwise
        // every later letter would be searched for in the wrong columns.
        pen += glyph.advance;
    }
    // The line's top is given to the layout: capitals hang below it and the baseline is inside the 27-pixel line.
    EXPECT_GT(baseline, y);
    EXPECT_LT(baseline, y + 27);
    // Holds only if the offset of 'D' is zero or negative, so that its quad does not start above
    // the line's top.
    EXPECT_GE(y - glyphs.at('D').offsetY, y);
    // Descenders go below the baseline and still end inside the line.
    for (char c : std::string("gjpqy")) {
        const DescribedGlyph& glyph = glyphs.at(c);
        SCOPED_TRACE(std::string("glyph '") + c + "'");
        EXPECT_GT(y - glyph.offsetY + glyph.h - 1, baseline);
        // The left side is the row just past the quad. With y = 10 it must stay below 37, so the
        // quad's last row is at most 35 and row 36, the line's last, stays free.
        EXPECT_LT(y - glyph.offsetY + glyph.h, y + 27);
    }
}

TEST_F(GeneratedFontTest, WritesTheSameBytesEveryRun)
{
    // Placed inside the suite's directory, so the tear-down removes it too.
    const std::filesystem::path again = *directory / "again";
    std::filesystem::create_directories(again / "fonts");
    ASSERT_TRUE(generateFont(again.string()));
    for (const char* name : {"fonts/averia_bold_17.PNG", "fonts/averia_bold_17.xml"}) {
        const std::string first = fileBytes(*directory / name);
        EXPECT_FALSE(first.empty()) << name;
        EXPECT_EQ(first, fileBytes(again / name)) << name;
    }
}

// A return sign laid out after "x" stands on the same baseline and reaches the same height.
TEST_F(GeneratedFontTest, ReturnSignStandsOnTheBaselineAtTheHeightOfAnX)
{
    const DescribedGlyph& sign = glyphs.at(returnSignSlot);
    const DescribedGlyph& x = glyphs.at('x');
    // A quad ends at y - offsetY + h; y is the same for both glyphs and drops out. With the tops
    // equal as well, the two heights must agree.
    EXPECT_EQ(sign.h - sign.offsetY, x.h - x.offsetY) << "bottom rows differ";
    EXPECT_EQ(sign.offsetY, x.offsetY) << "top rows differ";
    const Picture picture = composite(std::string("Enter ") + returnSignSlot, 4, 6, 80, 30);
    std::filesystem::create_directories(DUNGEON_ARTEFACT_DIR);
    ASSERT_TRUE(writePng(magnified(picture), std::string(DUNGEON_ARTEFACT_DIR) + "/font_return_sign.png"));
    // The stem on the right, the bar along the bottom and the head at the left all have ink.
    const int left = 4 + glyphs.at('E').advance + glyphs.at('n').advance + glyphs.at('t').advance +
                     glyphs.at('e').advance + glyphs.at('r').advance + glyphs.at(' ').advance;
    const int top = 6 - sign.offsetY;
    // The sample points count from the top left of the sign's quad, and are tied to its shape at
    // this size: a redrawn sign needs new ones. They are read from the composed picture, so a
    // wrong advance or offset fails here too.
    EXPECT_GE(picture.pixel(left + 9, top + 1)[0], 128);
    EXPECT_GE(picture.pixel(left + 5, top + 5)[0], 128);
    EXPECT_GE(picture.pixel(left + 0, top + 5)[0], 128);
    EXPECT_GE(picture.pixel(left + 3, top + 8)[0], 128);
    EXPECT_LT(picture.pixel(left + 4, top + 1)[0], 128) << "the corner above the bar is open";
}

}
