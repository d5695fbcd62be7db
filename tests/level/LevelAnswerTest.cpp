// The level answer's bytes: every level comes back as it went, and every damaged, hostile or out-of-range answer is
// refused with its problem, without a crash and without making room for more than the bytes hold.
#include "game/WalkCheck.h"
#include "level/LevelAnswer.h"
#include "level/LevelCheck.h"
#include "level/LevelFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// The whole answer that the cases below damage, made by reading and checking the built-in level.
// It uses EXPECT because gtest's ASSERT macros return without a value and so do not compile in a
// function that returns one.
level::LevelAnswer builtInAnswer()
{
    level::LevelAnswer answer;
    EXPECT_TRUE(level::LevelFile::read(level::LevelFile::builtInPath, answer.description, answer.errors));
    level::LevelCheck::check(answer.description, answer.errors, answer.warnings, game::WalkCheck::warn);
    // This keeps the rule that decoding enforces: a description goes only with an empty list of
    // errors.
    answer.described = answer.errors.empty();
    return answer;
}

// Writes the lowest byte first, so 2 becomes the bytes 2, 0, 0, 0. It overwrites in place without
// a bounds check: the caller must make sure that four bytes exist from the given position.
void putU32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// The header's length made to match bytes that were cut or grown, so that the body itself is what is hostile.
std::string withLength(std::string bytes)
{
    // The length field at byte 8 counts what follows the header. The bytes must hold at least a
    // whole header, or the subtraction wraps and the write lands past the end.
    putU32(bytes, 8, static_cast<uint32_t>(bytes.size() - level::LevelAnswer::headerBytes));
    return bytes;
}

// An answer with no lines whose description the case changes.
std::string describedAs(const std::function<void(level::LevelDescription&)>& change)
{
    // The change comes after the check of the rules, and encoding does not refuse it, so the bad
    // value reaches the bytes and decoding has to catch it.
    level::LevelAnswer answer = builtInAnswer();
    change(answer.description);
    return answer.encode();
}

// The bytes come from a function so that the level is read when its case runs, not while the list
// is built at program start. The problem is a part of the expected message, not all of it.
struct HostileAnswer {
    const char* name;
    std::function<std::string()> bytes;
    std::string problem;
};

// gtest finds this by its name and prints a case by it; without it, a failure would show the raw
// bytes of the struct.
void PrintTo(const HostileAnswer& c, std::ostream* out)
{
    *out << c.name;
}

// Just after the header and the two empty lists of lines: the flag that says whether a description follows.
constexpr size_t describedFlag = level::LevelAnswer::headerBytes + 8;

const float notANumber = std::numeric_limits<float>::quiet_NaN();
const float infinity = std::numeric_limits<float>::infinity();

// Most problems name the section where decoding stopped, which shows that a row was refused for
// its own damage and not for something earlier. The command -1 is reported as 255 because its low
// byte is what decoding sees.
const std::vector<HostileAnswer> hostileAnswers = {
    {"nothing", [] { return std::string(); }, "no level answer: its first bytes are no header"},
    {"text_of_a_level", [] { return std::string("level \"crypt\"\nstart { 0, 0 }\n"); },
     "no level answer: its first bytes are no header"},
    {"another_version",
     [] {
         std::string bytes = builtInAnswer().encode();
         // The version stands at byte 4, before the length.
         putU32(bytes, 4, 2);
         return bytes;
     },
     "version 2, not 1"},
    {"cut_short", [] { std::string bytes = builtInAnswer().encode(); return bytes.substr(0, bytes.size() - 1); },
     "bytes after the header, which says"},
    {"length_past_the_end",
     [] {
         std::string bytes = builtInAnswer().encode();
         // The largest length the field can state; adding the header's size to it in 32 bits would
         // wrap to a small number.
         putU32(bytes, 8, 0xffffffffu);
         return bytes;
     },
     "bytes after the header, which says 4294967295"},
    {"bytes_after_the_end", [] { return withLength(builtInAnswer().encode() + "x"); }, "bytes after the end in the answer"},
    {"body_cut_short", [] { std::string bytes = builtInAnswer().encode(); return withLength(bytes.substr(0, 200)); },
     "past the answer's end in the materials"},
    {"more_than_the_largest_answer",
     [] { return std::string(level::LevelAnswer::largestBytes + 1, 'L'); },
     "16777217 bytes, more than the 16 MiB an answer may take"},
    {"huge_count_of_lines",
     [] {
         std::string bytes = builtInAnswer().encode();
         // The first count after the header is that of the errors. It has to be held against the
         // bytes that are left before room is made for that many lines.
         putU32(bytes, level::LevelAnswer::headerBytes, 0xffffffffu);
         return bytes;
     },
     "a count of 4294967295 past the answer's end in the lines"},
    {"line_longer_than_the_answer",
     [] {
         level::LevelAnswer answer;
         // With one error, the count takes the first four bytes of the body and the length of that
         // line the next four, which is the field overwritten below with 1 GiB.
         answer.errors = {"x.lua: a mistake"};
         std::string bytes = answer.encode();
         putU32(bytes, level::LevelAnswer::headerBytes + 4, 1u << 30);
         return bytes;
     },
     "an end before the answer's end in the lines"},
    {"flag_neither_yes_nor_no",
     [] {
         std::string bytes = builtInAnswer().encode();
         // The fixed position holds because the built-in level brings neither errors nor warnings;
         // a single line in either list would move the flag.
         bytes[describedFlag] = 2;
         return bytes;
     },
     "a flag of 2, neither 0 nor 1 in the answer"},
    {"description_beside_errors",
     [] {
         level::LevelAnswer answer = builtInAnswer();
         // The answer still says that it is described, so it now claims both a level and a reason
         // for refusing it.
         answer.errors = {"x.lua: a mistake"};
         return answer.encode();
     },
     "a description beside errors in the answer"},
    {"neither_description_nor_error",
     [] {
         level::LevelAnswer answer;
         return answer.encode();
     },
     "neither a description nor an error in the answer"},
    {"not_a_number", [] { return describedAs([](level::LevelDescription& d) { d.glitterStart.y = notANumber; }); },
     "a number that is not finite in the glitter"},
    {"infinite_power", [] { return describedAs([](level::LevelDescription& d) { d.torches[0].power = infinity; }); },
     "a number that is not finite in the torches"},
    {"infinite_turn",
     [] {
         // A single turn by a negative infinite angle, so a test against an upper bound alone
         // would let it through.
         return describedAs([](level::LevelDescription& d) { d.props[0].rotations = {{-infinity, {0, 1, 0}}}; });
     },
     "a number that is not finite in the props"},
    {"piece_out_of_range",
     [] { return describedAs([](level::LevelDescription& d) { d.tiles[3].pieces[0] = static_cast<level::Piece>(6); }); },
     "a choice of 6 out of its range 0 to 5 in the tiles"},
    {"correction_out_of_range",
     [] {
         return describedAs([](level::LevelDescription& d) { d.props[0].correction = static_cast<level::Correction>(9); });
     },
     "a choice of 9 out of its range 0 to 4 in the props"},
    {"command_out_of_range", [] { return describedAs([](level::LevelDescription& d) { d.route.commands[5] = 10; }); },
     "a choice of 10 out of its range 0 to 9 in the route"},
    {"negative_command", [] { return describedAs([](level::LevelDescription& d) { d.route.commands[0] = -1; }); },
     "a choice of 255 out of its range 0 to 9 in the route"},
    {"more_torches_than_lights",
     [] { return describedAs([](level::LevelDescription& d) { d.torches.resize(level::LevelCheck::lights + 1); }); },
     "5 entries, more than the 4 a level may hold, in the torches"},
    {"more_tiles_than_the_grid",
     [] { return describedAs([](level::LevelDescription& d) { d.tiles.resize(64 * 64 + 1); }); },
     "4097 entries, more than the 4096 a level may hold, in the tiles"},
    {"more_models_than_a_level_takes",
     [] {
         return describedAs([](level::LevelDescription& d) { d.models.resize(level::LevelAnswer::mostNamed + 1); });
     },
     "4097 entries, more than the 4096 a level may hold, in the models"},
    {"longer_route_than_a_level_takes",
     [] {
         // Command 0 is a valid choice, so the count of 100001 is all that is wrong with this
         // route.
         return describedAs(
             [](level::LevelDescription& d) { d.route.commands.assign(level::LevelCheck::routeCommands + 1, 0); });
     },
     "100001 entries, more than the 100000 a level may hold, in the route"},
    {"more_instances_than_a_tile_holds",
     [] { return describedAs([](level::LevelDescription& d) { d.tiles[0].pieces.assign(11, level::Piece::floor); }); },
     "11 entries, more than the 10 a level may hold, in the tiles"},
};

class HostileAnswers : public ::testing::TestWithParam<HostileAnswer> {
};

} // namespace

TEST(LevelAnswer, BringsBackEachLevelAsItWentAndTheLinesOfOneThatWasRefused)
{
    const level::LevelAnswer sent = builtInAnswer();
    // Stops the test if the built-in level was refused, since the rest compares its description.
    ASSERT_TRUE(sent.described);
    const std::string bytes = sent.encode();
    level::LevelAnswer taken;
    std::string problem;
    ASSERT_TRUE(taken.decode(bytes, level::LevelFile::builtInPath, problem)) << problem;
    // Encoding again compares everything the answer carries at once. A field left out by both
    // directions would not show here, so some fields are also compared one by one below.
    EXPECT_EQ(taken.encode(), bytes);
    // The path comes from the argument given to decode, which is how the caller's name for the
    // file ends up in the messages.
    EXPECT_EQ(taken.description.file, level::LevelFile::builtInPath);
    EXPECT_EQ(taken.description.textHash, sent.description.textHash);
    // This must stop on a mismatch, because the next line reads the first torch of both.
    ASSERT_EQ(taken.description.torches.size(), sent.description.torches.size());
    EXPECT_EQ(taken.description.torches[0].power, sent.description.torches[0].power);
    EXPECT_EQ(taken.description.route.commands, sent.description.route.commands);

    level::LevelAnswer refused;
    refused.errors = {"x.lua:3: tile (64, 0): outside the grid", "x.lua: start: no start tile"};
    refused.warnings = {"x.lua:4: warning: tile (5, 5): cannot be reached"};
    // The same object is used again while it still holds the built-in level, so decoding must also
    // reset the description flag and replace the old lines.
    ASSERT_TRUE(taken.decode(refused.encode(), "x.lua", problem)) << problem;
    EXPECT_EQ(taken.errors, refused.errors);
    EXPECT_EQ(taken.warnings, refused.warnings);
    EXPECT_FALSE(taken.described);
}

TEST_P(HostileAnswers, AreRefusedWithTheirProblem)
{
    const HostileAnswer& c = GetParam();
    level::LevelAnswer answer;
    // Planted so that the checks below can tell whether a refused decode empties the answer or
    // leaves old lines standing.
    answer.errors = {"left from before"};
    std::string problem;
    EXPECT_FALSE(answer.decode(c.bytes(), "x.lua", problem));
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    EXPECT_TRUE(answer.errors.empty());
    EXPECT_FALSE(answer.described);
}

// gtest takes the row's name into the test's name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Bytes, HostileAnswers, ::testing::ValuesIn(hostileAnswers),
                         [](const ::testing::TestParamInfo<HostileAnswer>& test) { return test.param.name; });

// Cut anywhere, with the header's length kept or made to fit: refused every time, never read past the end.
TEST(LevelAnswer, RefusesEveryCutOfAnAnswer)
{
    level::LevelAnswer sent = builtInAnswer();
    // A warning gives the answer a line of text, so some cuts fall inside a string and not just
    // between numbers.
    sent.warnings = {"x.lua:4: warning: one"};
    const std::string bytes = sent.encode();
    // Runs from no bytes at all to one byte short of the whole; the full length is left out
    // because that answer is valid.
    for (size_t length = 0; length < bytes.size(); ++length) {
        const std::string cut = bytes.substr(0, length);
        level::LevelAnswer answer;
        std::string problem;
        // Here the header, if it survived the cut, still states the old length, so the mismatch
        // alone is enough to refuse it.
        EXPECT_FALSE(answer.decode(cut, "x.lua", problem)) << length;
        // A shorter cut has no complete header whose length could be made to fit. From here on the
        // stated length agrees with the bytes, so reading the body itself has to notice the
        // missing end.
        if (length >= level::LevelAnswer::headerBytes) {
            EXPECT_FALSE(answer.decode(withLength(cut), "x.lua", problem)) << length;
        }
        EXPECT_FALSE(problem.empty());
    }
}
