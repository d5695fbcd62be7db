// The font description's reading rules, glyph lookup, and the arithmetic and ownership of laid-out text.
#include "gui/BitmapFont.h"
#include "render/GameRenderer.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Description files written by the tests, one directory per test process.
class FixtureFiles {
public:
    // The process id keeps test processes that run side by side apart. Within one process all
    // objects share the same directory, so two must not be alive at once: the first to go would
    // delete the other's files.
    FixtureFiles()
        : root(std::filesystem::temp_directory_path() / ("dungeon_font_fixtures_" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(root);
    }
    ~FixtureFiles() { std::filesystem::remove_all(root); }

    // The temporary stream is closed at the end of its statement, so the content is on disk before
    // the path is returned. Binary mode keeps the bytes as given, and writing the same name again
    // replaces the file.
    std::string write(const std::string& name, const std::string& content) const
    {
        const std::filesystem::path path = root / (name + ".xml");
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

private:
    std::filesystem::path root;
};

std::string description(const std::string& chars, const std::string& texture = "<texture width=\"256\" height=\"128\"/>")
{
    return "<?xml version=\"1.0\"?>\n<font>\n  <description size=\"17\" family=\"Test\" style=\"Bold\"/>\n  " + texture +
           "\n  <chars>\n" + chars + "  </chars>\n</font>\n";
}

// An empty advance leaves the attribute out, while an empty offset or rect is still written as an
// empty attribute. The id goes in unescaped, so callers can pass entities such as &#65; for the
// reader to decode.
std::string glyphEntry(const std::string& id, const std::string& advance, const std::string& offset,
                       const std::string& rect)
{
    std::string entry = "    <char id=\"" + id + "\"";
    if (!advance.empty())
        entry += " advance=\"" + advance + "\"";
    return entry + " offset=\"" + offset + "\" rect=\"" + rect + "\"/>\n";
}

struct ExpectedGlyph {
    char character;
    int32_t advance, offsetX, offsetY, x, y, w, h;
};

// The expected list is the font's linked list from head to end, duplicates included, so its order
// matters and not only its content.
struct ParsingCase {
    const char* name;
    std::string chars;
    std::vector<ExpectedGlyph> list;
};

class DescriptionParsingTest : public ::testing::TestWithParam<ParsingCase> {};

TEST_P(DescriptionParsingTest, GlyphListHoldsTheRecordsInAscendingOrder)
{
    const ParsingCase& c = GetParam();
    FixtureFiles files;
    // Reading and looking up need no list to lay text out into, so none is given.
    BitmapFont font(nullptr);
    font.loadDescription(files.write(c.name, description(c.chars)).c_str());
    EXPECT_EQ(font.textureWidth, 256);
    EXPECT_EQ(font.textureHeight, 128);

    const Glyph* glyph = font.glyphs;
    for (const ExpectedGlyph& expected : c.list) {
        SCOPED_TRACE(std::string("glyph '") + expected.character + "'");
        // Stops before a list that is too short would be read past its end.
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->character, expected.character);
        EXPECT_EQ(glyph->advance, expected.advance);
        EXPECT_EQ(glyph->offset.x, expected.offsetX);
        EXPECT_EQ(glyph->offset.y, expected.offsetY);
        EXPECT_EQ(glyph->rect.x, expected.x);
        EXPECT_EQ(glyph->rect.y, expected.y);
        EXPECT_EQ(glyph->rect.w, expected.w);
        EXPECT_EQ(glyph->rect.h, expected.h);
        glyph = glyph->next;
    }
    EXPECT_EQ(glyph, nullptr) << "more records than expected";

    // Lookups find the first record of each character: with duplicates, the one defined last.
    for (const Glyph* record = font.glyphs; record; record = record->next) {
        const Glyph* first = font.glyphs;
        // Needs no check for the end, because record itself is in the list and stops the search at
        // the latest.
        while (first->character != record->character)
            first = first->next;
        EXPECT_EQ(font.findGlyph(record->character), first) << "glyph '" << record->character << "'";
    }
}

// An offset is split at each space and its last two entries count: "7" gives 0 and 7, "1 2 3"
// gives 2 and 3, and "3  -2" gives 0 and -2, because the doubled space makes an empty entry that
// reads as 0. A rect takes its four entries in order, so "5 6  7" is 5, 6, 0, 7. An id counts by
// its first decoded byte, except for the return sign, which must be the whole id: with an x after
// it the entry is dropped, while &#8629; decodes to the same three bytes and is kept.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, DescriptionParsingTest,
    ::testing::Values(
        ParsingCase{"DescendingInTheFile",
                    glyphEntry("z", "9", "1 -8", "90 0 7 9") + glyphEntry("a", "8", "1 -8", "80 0 8 9") +
                        glyphEntry("Z", "7", "0 -4", "70 0 9 13") + glyphEntry("A", "6", "0 -4", "60 0 11 13") +
                        glyphEntry("9", "5", "1 -4", "50 0 8 13") + glyphEntry("0", "4", "1 -4", "40 0 8 13") +
                        glyphEntry(" ", "3", "0 -17", "2 2 0 0"),
                    {{' ', 3, 0, -17, 2, 2, 0, 0},
                     {'0', 4, 1, -4, 40, 0, 8, 13},
                     {'9', 5, 1, -4, 50, 0, 8, 13},
                     {'A', 6, 0, -4, 60, 0, 11, 13},
                     {'Z', 7, 0, -4, 70, 0, 9, 13},
                     {'a', 8, 1, -8, 80, 0, 8, 9},
                     {'z', 9, 1, -8, 90, 0, 7, 9}}},
        ParsingCase{"IdsUseTheirFirstByteAfterEntities",
                    glyphEntry("Hello", "1", "0 0", "1 1 1 1") + glyphEntry("&lt;", "2", "0 0", "2 2 2 2") +
                        glyphEntry("&amp;amp", "3", "0 0", "3 3 3 3") + glyphEntry("&#65;", "4", "0 0", "4 4 4 4"),
                    {{'&', 3, 0, 0, 3, 3, 3, 3},
                     {'<', 2, 0, 0, 2, 2, 2, 2},
                     {'A', 4, 0, 0, 4, 4, 4, 4},
                     {'H', 1, 0, 0, 1, 1, 1, 1}}},
        ParsingCase{"NumberListsSplitAtEverySpace",
                    glyphEntry("a", "1", "3 -2", "1 2 3 4") + glyphEntry("b", "1", "7", "5 6  7") +
                        glyphEntry("c", "1", "1 2 3", "-1 +2 3x 4") + glyphEntry("d", "1", "3  -2", "0 0 0 0") +
                        glyphEntry("e", "1", "", " 1 2 3"),
                    {{'a', 1, 3, -2, 1, 2, 3, 4},
                     {'b', 1, 0, 7, 5, 6, 0, 7},
                     {'c', 1, 2, 3, -1, 2, 3, 4},
                     {'d', 1, 0, -2, 0, 0, 0, 0},
                     {'e', 1, 0, 0, 0, 1, 2, 3}}},
        // Numbers too large for 32 bits clamp instead of wrapping.
        ParsingCase{"AdvanceConvertsLikeAtoiAndMayBeMissing",
                    glyphEntry("a", "", "0 0", "0 0 1 1") + glyphEntry("b", "12px", "0 0", "0 0 1 1") +
                        glyphEntry("c", "-3", "0 0", "0 0 1 1") + glyphEntry("d", "+4", "0 0", "0 0 1 1") +
                        glyphEntry("e", "px", "0 0", "0 0 1 1") +
                        glyphEntry("f", "99999999999", "-99999999999 0", "0 0 1 1"),
                    {{'a', 0, 0, 0, 0, 0, 1, 1},
                     {'b', 12, 0, 0, 0, 0, 1, 1},
                     {'c', -3, 0, 0, 0, 0, 1, 1},
                     {'d', 4, 0, 0, 0, 0, 1, 1},
                     {'e', 0, 0, 0, 0, 0, 1, 1},
                     {'f', INT32_MAX, INT32_MIN, 0, 0, 0, 1, 1}}},
        ParsingCase{"CodesWithoutASlotAreIgnored",
                    glyphEntry("&#9;", "1", "0 0", "0 0 1 1") + glyphEntry("~", "2", "0 0", "0 0 1 1") +
                        glyphEntry("&#127;", "3", "0 0", "0 0 1 1") + glyphEntry("\xC3\xA9", "4", "0 0", "0 0 1 1") +
                        glyphEntry(" ", "5", "0 0", "0 0 1 1") + glyphEntry("&#31;", "6", "0 0", "0 0 1 1"),
                    {{' ', 5, 0, 0, 0, 0, 1, 1}, {'~', 2, 0, 0, 0, 0, 1, 1}}},
        // Only the UTF-8 return sign reaches the slot after the tilde; a DEL byte or another arrow does not.
        ParsingCase{"TheReturnSignTakesTheSlotAfterTheTilde",
                    glyphEntry("\xE2\x86\xB5", "12", "1 -8", "179 56 10 9") + glyphEntry("~", "2", "0 0", "0 0 1 1") +
                        glyphEntry("&#127;", "3", "0 0", "0 0 1 1") + glyphEntry("\xE2\x86\x92", "4", "0 0", "0 0 1 1") +
                        glyphEntry("\xE2\x86\xB5x", "5", "0 0", "0 0 1 1") + glyphEntry("&#8629;", "6", "0 0", "7 7 1 1"),
                    {{'~', 2, 0, 0, 0, 0, 1, 1}, {'\x7f', 6, 0, 0, 7, 7, 1, 1}, {'\x7f', 12, 1, -8, 179, 56, 10, 9}}},
        ParsingCase{"ALaterDuplicateComesFirst",
                    glyphEntry("A", "1", "0 0", "0 0 1 1") + glyphEntry("B", "2", "0 0", "0 0 1 1") +
                        glyphEntry("A", "3", "0 0", "9 9 1 1"),
                    {{'A', 3, 0, 0, 9, 9, 1, 1}, {'A', 1, 0, 0, 0, 0, 1, 1}, {'B', 2, 0, 0, 0, 0, 1, 1}}}),
    [](const ::testing::TestParamInfo<ParsingCase>& test) { return std::string(test.param.name); });

// The two entries for a have advances 1 and 4; the shortcut must lead to the one defined last,
// just as findGlyph does.
TEST(BitmapFontLookupTest, ShortcutsPointAtTheLatestZeroCapitalAAndSmallA)
{
    FixtureFiles files;
    BitmapFont font(nullptr);
    font.loadDescription(files.write("shortcuts", description(glyphEntry("a", "1", "0 0", "0 0 1 1") +
                                                              glyphEntry("0", "2", "0 0", "0 0 1 1") +
                                                              glyphEntry("A", "3", "0 0", "0 0 1 1") +
                                                              glyphEntry("a", "4", "0 0", "0 0 1 1")))
                             .c_str());
    ASSERT_NE(font.firstDigit, nullptr);
    ASSERT_NE(font.firstUpper, nullptr);
    ASSERT_NE(font.firstLower, nullptr);
    EXPECT_EQ(font.firstDigit->advance, 2);
    EXPECT_EQ(font.firstUpper->advance, 3);
    EXPECT_EQ(font.firstLower->advance, 4);
}

// The shortcuts stand for exactly 0, A and a. A font with 5, B and b but none of those three
// leaves them null, and the lookup has to manage without them.
TEST(BitmapFontLookupTest, WithoutShortcutsEveryCharacterIsStillFound)
{
    FixtureFiles files;
    BitmapFont font(nullptr);
    font.loadDescription(files.write("noshortcuts", description(glyphEntry("b", "1", "0 0", "0 0 1 1") +
                                                                glyphEntry("B", "2", "0 0", "0 0 1 1") +
                                                                glyphEntry("5", "3", "0 0", "0 0 1 1") +
                                                                glyphEntry("!", "4", "0 0", "0 0 1 1")))
                             .c_str());
    EXPECT_EQ(font.firstDigit, nullptr);
    EXPECT_EQ(font.firstUpper, nullptr);
    EXPECT_EQ(font.firstLower, nullptr);
    for (const auto& [c, advance] : std::vector<std::pair<char, int>>{{'b', 1}, {'B', 2}, {'5', 3}, {'!', 4}}) {
        const Glyph* glyph = font.findGlyph(c);
        ASSERT_NE(glyph, nullptr) << c;
        EXPECT_EQ(glyph->advance, advance) << c;
    }
}

TEST(BitmapFontLookupTest, AbsentCharactersAreNotFound)
{
    FixtureFiles files;
    BitmapFont font(nullptr);
    font.loadDescription(files.write("sparse", description(glyphEntry("A", "1", "0 0", "0 0 1 1") +
                                                           glyphEntry("C", "1", "0 0", "0 0 1 1") +
                                                           glyphEntry("a", "1", "0 0", "0 0 1 1")))
                             .c_str());
    // The characters fall before, between and after the three that exist: @ comes just before A, B
    // lies between A and C, and b follows a. The last byte, \xC3, is -61 where char is signed, so
    // a lookup must not use it directly as an index.
    for (char c : std::string(" 0B@bcz~\t\n\x7f\xC3"))
        EXPECT_EQ(font.findGlyph(c), nullptr) << "code " << static_cast<int>(c);
}

// The last field is part of a regular expression, and the content "(none)" stands for a file that
// does not exist.
struct FaultCase {
    const char* name;
    std::string content;
    const char* what;
};

class DescriptionFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(DescriptionFaultTest, EndsTheRunNamingTheFileAndWhatIsMissing)
{
    const FaultCase& c = GetParam();
    FixtureFiles files;
    const std::string path = c.content == "(none)" ? "/nonexistent/font.xml" : files.write(c.name, c.content);
    const std::string fileName = std::filesystem::path(path).filename().string();
    // Loading runs in a child process that must end with code 1. Only its error output is
    // captured, so standard output is first redirected there, and the message is found whichever
    // of the two it is written to.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            BitmapFont font(nullptr);
            font.loadDescription(path.c_str());
        },
        ::testing::ExitedWithCode(1), "^Font description error: .*" + fileName + ": .*" + c.what);
}

const std::string oneGlyph = glyphEntry("A", "1", "0 0", "0 0 1 1");

// A missing height reads as 0 and fails like a written 0, which gives "256 x 0". A rect must have
// exactly four entries, and empty ones count: "0 0  1 1" has five because of its doubled space.
INSTANTIATE_TEST_SUITE_P(
    Faults, DescriptionFaultTest,
    ::testing::Values(
        FaultCase{"MissingFile", "(none)", "cannot be read"},
        FaultCase{"NotXml", "<font><chars></font>", "cannot be read"},
        FaultCase{"NoFont", "<?xml version=\"1.0\"?>\n<typeface/>\n", "no \"font\" element"},
        FaultCase{"NoDescription", "<font><texture width=\"8\" height=\"8\"/><chars/></font>",
                  "no \"description\" element"},
        FaultCase{"NoSize", "<font><description family=\"x\"/><texture width=\"8\" height=\"8\"/><chars/></font>",
                  "no \"size\" attribute"},
        FaultCase{"NoTexture", "<font><description size=\"17\"/><chars/></font>", "no \"texture\" element"},
        FaultCase{"ZeroWidth", description(oneGlyph, "<texture width=\"0\" height=\"128\"/>"), "atlas size .* 0 x 128"},
        FaultCase{"NoHeight", description(oneGlyph, "<texture width=\"256\"/>"), "atlas size .* 256 x 0"},
        FaultCase{"NoChars", "<font><description size=\"17\"/><texture width=\"8\" height=\"8\"/></font>",
                  "no \"chars\" element"},
        FaultCase{"NoId", description(oneGlyph + "    <char advance=\"1\" offset=\"0 0\" rect=\"0 0 1 1\"/>\n"),
                  "line 7 has no \"id\" attribute"},
        FaultCase{"NoOffset", description("    <char id=\"B\" advance=\"1\" rect=\"0 0 1 1\"/>\n"),
                  "no \"offset\" attribute"},
        FaultCase{"NoRect", description("    <char id=\"B\" advance=\"1\" offset=\"0 0\"/>\n"),
                  "no \"rect\" attribute"},
        FaultCase{"RectOfThreeNumbers", description(glyphEntry("B", "1", "0 0", "0 0 1")),
                  "\"rect\" \"0 0 1\" .* is not four numbers"},
        FaultCase{"RectOfFiveNumbers", description(glyphEntry("B", "1", "0 0", "0 0  1 1")),
                  "\"rect\" \"0 0  1 1\" .* is not four numbers"},
        FaultCase{"TextInChars", description(oneGlyph + "    stray words\n"), "is not an element"}),
    [](const ::testing::TestParamInfo<FaultCase>& test) { return std::string(test.param.name); });

// Comments may stand between the entries, unlike loose text, which the fault cases above expect to
// end the run.
TEST(BitmapFontDescriptionTest, CommentsAmongTheGlyphsAreSkipped)
{
    FixtureFiles files;
    BitmapFont font(nullptr);
    font.loadDescription(
        files.write("comments", description("    <!-- capitals -->\n" + oneGlyph + "    <!-- end -->\n")).c_str());
    ASSERT_NE(font.glyphs, nullptr);
    EXPECT_EQ(font.glyphs->character, 'A');
    EXPECT_EQ(font.glyphs->next, nullptr);
}

// A font read from a small description; the quads are not built, so each laid-out quad's matrix is its translation.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // In these metrics most glyphs end on a common line: rect height minus vertical offset is
        // 13 + 4 = 17 for D, 9 + 8 = 17 for e and 12 + 5 = 17 for t. The g reaches 13 + 8 = 21,
        // four pixels lower.
        font.loadDescription(files.write("layout", description(glyphEntry("D", "12", "1 -4", "0 0 11 13") +
                                                               glyphEntry("e", "10", "1 -8", "0 0 8 9") +
                                                               glyphEntry("r", "8", "1 -8", "0 0 6 9") +
                                                               glyphEntry(" ", "5", "0 -17", "0 0 0 0") +
                                                               glyphEntry("S", "11", "0 -4", "0 0 9 13") +
                                                               glyphEntry("c", "9", "1 -8", "0 0 7 9") +
                                                               glyphEntry("h", "10", "1 -4", "0 0 8 13") +
                                                               glyphEntry("a", "9", "1 -8", "0 0 8 9") +
                                                               glyphEntry("t", "7", "1 -5", "0 0 5 12") +
                                                               glyphEntry("z", "9", "1 -8", "0 0 7 9") +
                                                               glyphEntry("!", "6", "1 -4", "0 0 4 13") +
                                                               glyphEntry("g", "10", "1 -8", "0 0 8 13")))
                                 .c_str());
    }

    // The fourth column of the matrix holds the translation: its first value is x, its second y.
    static float left(const Mesh* quad) { return quad->modelMatrix[3][0]; }
    static float bottom(const Mesh* quad) { return quad->modelMatrix[3][1]; }
    // Maps pixels on a width of 1280 to the range from -1 to 1: 0 gives -1, 320 gives -0.5 and 640
    // gives 0.
    static float expectedLeft(int32_t pixels) { return static_cast<float>(pixels) / 1280.0f * 2.0f - 1.0f; }
    // Pixel rows count downwards while the result counts upwards, hence the flip: on a height of
    // 800, row 0 gives 1, 400 gives 0 and 800 gives -1.
    static float expectedBottom(int32_t pixels) { return (1.0f - static_cast<float>(pixels) / 800.0f) * 2.0f - 1.0f; }

    FixtureFiles files;
    // Must be declared ahead of font, which keeps a pointer to its text list. Members are
    // destroyed in reverse order, so the font can still take its quads out of a living list.
    GameRenderer renderer;
    BitmapFont font{&renderer.overlayTextList()};
};

TEST_F(LayoutTest, EachCharacterStartsWhereThePreviousAdvancesLeftOff)
{
    const std::string text = "Der Schatz!!";
    font.layoutText(text.c_str(), 320, 640);
    ASSERT_EQ(renderer.overlayTextList().size(), 12u);
    int32_t pen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        SCOPED_TRACE("character " + std::to_string(i));
        const Glyph* glyph = font.findGlyph(text[i]);
        ASSERT_NE(glyph, nullptr);
        // One array, handed over in string order.
        EXPECT_EQ(renderer.overlayTextList()[i], renderer.overlayTextList()[0] + i);
        // Only the sum of the earlier advances moves a quad sideways; the glyph's own horizontal
        // offset, 1 for D, is not part of the expected edge.
        EXPECT_FLOAT_EQ(left(renderer.overlayTextList()[i]), expectedLeft(320 + pen));
        // The vertical offset is negative above the line, so subtracting it moves the edge down: D
        // at 640 ends at 13 + 4 + 640 = 657.
        EXPECT_FLOAT_EQ(bottom(renderer.overlayTextList()[i]), expectedBottom(glyph->rect.h - glyph->offset.y + 640));
        EXPECT_FLOAT_EQ(renderer.overlayTextList()[i]->modelMatrix[3][2], 1.0f);
        pen += glyph->advance;
    }
    EXPECT_EQ(pen, 12 + 10 + 8 + 5 + 11 + 9 + 10 + 9 + 7 + 9 + 6 + 6);
}

// The line feed takes up a quad of its own, so that quad numbers keep matching positions in the
// string. S then starts again at x 320 and ends at 13 + 4 + 27 + 100 = 144, and a, 11 pixels
// further on, ends at 9 + 8 + 27 + 100 = 144 too.
TEST_F(LayoutTest, LineFeedRepeatsThePreviousQuadAndStartsTwentySevenPixelsLowerAtX)
{
    font.layoutText("Der\nSa", 320, 100);
    ASSERT_EQ(renderer.overlayTextList().size(), 6u);
    const Mesh* r = renderer.overlayTextList()[2];
    const Mesh* lineFeed = renderer.overlayTextList()[3];
    EXPECT_EQ(lineFeed->modelMatrix, r->modelMatrix);
    EXPECT_EQ(lineFeed->uvMatrix, r->uvMatrix);
    EXPECT_FLOAT_EQ(left(renderer.overlayTextList()[4]), expectedLeft(320));
    EXPECT_FLOAT_EQ(bottom(renderer.overlayTextList()[4]), expectedBottom(13 + 4 + 27 + 100));
    EXPECT_FLOAT_EQ(left(renderer.overlayTextList()[5]), expectedLeft(320 + 11));
    EXPECT_FLOAT_EQ(bottom(renderer.overlayTextList()[5]), expectedBottom(9 + 8 + 27 + 100));
}

TEST_F(LayoutTest, OpeningLineFeedAndUnknownCharactersLeaveEmptyQuadsThatMoveNoPen)
{
    // The literal is split because the hex escape would otherwise take the following a as one more
    // digit. The font has no q and no \xC3, so quads 2 and 4 stay empty, as does quad 0 for the
    // opening line feed, which still lowers the text by 27.
    font.layoutText("\naqa\xC3" "a", 320, 100);
    ASSERT_EQ(renderer.overlayTextList().size(), 6u);
    for (size_t i : {0u, 2u, 4u}) {
        SCOPED_TRACE("character " + std::to_string(i));
        EXPECT_EQ(renderer.overlayTextList()[i]->geometry, nullptr);
        EXPECT_EQ(renderer.overlayTextList()[i]->modelMatrix, glm::mat4(1.0f));
    }
    for (size_t i : {1u, 3u, 5u}) {
        SCOPED_TRACE("character " + std::to_string(i));
        // Only the a glyphs advance, by 9 each: quads 1, 3 and 5 start at 320, 329 and 338.
        EXPECT_FLOAT_EQ(left(renderer.overlayTextList()[i]), expectedLeft(320 + 9 * static_cast<int32_t>(i / 2)));
        EXPECT_FLOAT_EQ(bottom(renderer.overlayTextList()[i]), expectedBottom(9 + 8 + 27 + 100));
    }
}

// The return sign's three bytes: one glyph where the font has it, three empty quads where it does not.
TEST_F(LayoutTest, ReturnSignLaysOutAsOneGlyphFromItsBytes)
{
    // This font lacks the sign, so its three bytes leave quads 1 to 3 empty, and the second a
    // follows directly after the first one's advance of 9.
    font.layoutText("a\xE2\x86\xB5" "a", 320, 100);
    ASSERT_EQ(renderer.overlayTextList().size(), 5u);
    for (size_t i : {1u, 2u, 3u})
        EXPECT_EQ(renderer.overlayTextList()[i]->modelMatrix, glm::mat4(1.0f)) << "byte " << i;
    EXPECT_FLOAT_EQ(left(renderer.overlayTextList()[4]), expectedLeft(320 + 9));

    // Both fonts write to the same list, so it has to be emptied for the quads of the second font
    // to start at index 0.
    font.releaseLaidOutText();
    BitmapFont withSign(&renderer.overlayTextList());
    withSign.loadDescription(files.write("sign", description(glyphEntry("a", "9", "1 -8", "0 0 8 9") +
                                                             glyphEntry("\xE2\x86\xB5", "12", "1 -8", "0 0 10 9")))
                                 .c_str());
    // The sign is drawn by the quad of its first byte, and the other two bytes leave quads 2 and 3
    // empty. The next a starts at 320 + 9 + 12 = 341. A plain \x7f byte does not draw the sign,
    // although the font stores the glyph under that character.
    withSign.layoutText("a\xE2\x86\xB5" "a\x7f", 320, 100);
    ASSERT_EQ(renderer.overlayTextList().size(), 6u);
    EXPECT_FLOAT_EQ(left(renderer.overlayTextList()[1]), expectedLeft(320 + 9));
    EXPECT_FLOAT_EQ(bottom(renderer.overlayTextList()[1]), expectedBottom(9 + 8 + 100));
    for (size_t i : {2u, 3u, 5u})
        EXPECT_EQ(renderer.overlayTextList()[i]->modelMatrix, glm::mat4(1.0f)) << "byte " << i;
    EXPECT_FLOAT_EQ(left(renderer.overlayTextList()[4]), expectedLeft(320 + 9 + 12));
    withSign.releaseLaidOutText();
}

TEST_F(LayoutTest, EmptyStringAddsNothing)
{
    font.layoutText("D", 0, 0);
    font.layoutText("", 320, 640);
    EXPECT_EQ(renderer.overlayTextList().size(), 1u);
}

TEST_F(LayoutTest, TextsStayUntilReleasedAndEveryArrayIsFreedOnce)
{
    font.layoutText("Der", 320, 100);
    font.layoutText("", 320, 120);
    font.layoutText("Schatz", 320, 140);
    // The texts add 3, 0 and 6 quads, so index 3 is the S of the third text, which starts again at
    // its own x.
    ASSERT_EQ(renderer.overlayTextList().size(), 9u);
    EXPECT_FLOAT_EQ(left(renderer.overlayTextList()[0]), expectedLeft(320));
    EXPECT_FLOAT_EQ(left(renderer.overlayTextList()[3]), expectedLeft(320));
    EXPECT_FLOAT_EQ(bottom(renderer.overlayTextList()[3]), expectedBottom(13 + 4 + 140));

    font.releaseLaidOutText();
    EXPECT_TRUE(renderer.overlayTextList().empty());
    // Releasing again, with nothing laid out, frees nothing twice.
    font.releaseLaidOutText();
    EXPECT_TRUE(renderer.overlayTextList().empty());

    // After a release the font can lay out text again, starting from an empty list.
    font.layoutText("ah", 10, 10);
    ASSERT_EQ(renderer.overlayTextList().size(), 2u);
    EXPECT_FLOAT_EQ(left(renderer.overlayTextList()[1]), expectedLeft(10 + 9));
    // What is still laid out when the font goes is freed with it.
}

}

// Metrics at the ends of their range: the pen and the line sums stay exact, however far off screen they lead.
TEST(LayoutExtremesTest, MetricsAtTheEndsOfTheirRangeDoNotOverflow)
{
    FixtureFiles files;
    GameRenderer renderer;
    BitmapFont font(&renderer.overlayTextList());
    // The W has the largest advance and height with the smallest vertical offset, and the w is its
    // opposite. For W at y INT32_MAX the lower edge is 2147483647 + 2147483648 + 2147483647 =
    // 6442450942, far beyond 32 bits.
    font.loadDescription(files.write("extremes", description(glyphEntry("W", "2147483647", "0 -2147483648",
                                                                        "0 0 1 2147483647") +
                                                             glyphEntry("w", "-2147483648", "0 2147483647",
                                                                        "0 0 1 -2147483648")))
                             .c_str());
    struct Case {
        const char* text;
        int32_t x;
        int32_t y;
    };
    // The first two cases push the pen and the edges out in one direction, up and down. The third
    // alternates: after W and w the pen stands at 2147483647 - 2147483648 = -1, which shows any
    // rounding or clamping on the way.
    const Case cases[] = {
        {"WWW\nW", INT32_MAX, INT32_MAX},
        {"www\nw", INT32_MIN, INT32_MIN},
        {"WwWw", INT32_MAX, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        font.layoutText(c.text, c.x, c.y);
        int64_t pen = 0;
        int64_t line = 0;
        for (size_t i = 0; c.text[i] != '\0'; ++i) {
            // The quad of a line feed only repeats the one before it, so it is not compared, but i
            // still counts it and stays in step with the list.
            if (c.text[i] == '\n') {
                pen = 0;
                line += 27;
                continue;
            }
            const Glyph* glyph = font.findGlyph(c.text[i]);
            ASSERT_NE(glyph, nullptr);
            const Mesh* quad = renderer.overlayTextList()[i];
            EXPECT_FLOAT_EQ(quad->modelMatrix[3][0], static_cast<float>(pen + c.x) / 1280.0f * 2.0f - 1.0f) << i;
            // The height is widened to 64 bits before the subtraction, as the difference itself
            // can already exceed 32 bits.
            const int64_t top = int64_t{glyph->rect.h} - glyph->offset.y + line + c.y;
            EXPECT_FLOAT_EQ(quad->modelMatrix[3][1], (1.0f - static_cast<float>(top) / 800.0f) * 2.0f - 1.0f) << i;
            pen += glyph->advance;
        }
        // Empties the list so that the quads of the next case start at index 0 again.
        font.releaseLaidOutText();
    }
}

// A font that goes while its text is still laid out leaves the renderer no pointers into the freed arrays.
TEST(LayoutOwnershipTest, FontTakesItsTextOutOfTheRendererAsItGoes)
{
    FixtureFiles files;
    GameRenderer renderer;
    // Held by pointer so that the font can be destroyed while the renderer is still there to be
    // inspected.
    auto font = std::make_unique<BitmapFont>(&renderer.overlayTextList());
    font->loadDescription(files.write("owner", description(glyphEntry("D", "12", "1 -4", "0 0 11 13"))).c_str());
    font->layoutText("DD", 320, 640);
    font->layoutText("D", 320, 667);
    ASSERT_EQ(renderer.overlayTextList().size(), 3u);
    // Destroying the font must remove the quads of both texts, with no call to releaseLaidOutText
    // beforehand.
    font.reset();
    EXPECT_TRUE(renderer.overlayTextList().empty());
}
