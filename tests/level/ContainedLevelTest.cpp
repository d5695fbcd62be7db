// The level read apart from the program gives what the reader in process gives: the same level, the same lines.
#include "LevelTexts.h"
#include "support/BuildPaths.h"

#include "game/WalkCheck.h"
#include "level/ContainedLevel.h"
#include "level/LevelAnswer.h"
#include "level/LevelCheck.h"
#include "level/LevelFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The description as the answer carries it, to compare two levels whole.
std::string bytesOf(const level::LevelDescription& description)
{
    // The encoded bytes stand in for a comparison field by field, so two levels that differ
    // anywhere in what the answer carries give different strings. The file's path is compared on
    // its own, at the end of the loop below.
    level::LevelAnswer answer;
    answer.described = true;
    answer.description = description;
    return answer.encode();
}

struct Reading {
    bool taken = false;
    level::LevelDescription description;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

// The reference reading. The rules are checked only on a level that could be read, since a failed
// read leaves no whole description to check.
Reading inProcess(const std::string& path)
{
    Reading reading;
    reading.taken = level::LevelFile::read(path, reading.description, reading.errors);
    if (reading.taken)
        level::LevelCheck::check(reading.description, reading.errors, reading.warnings, game::WalkCheck::warn);
    // The check reports through the list of errors, so the verdict is settled again here: a level
    // that reads well and then breaks a rule counts as refused.
    reading.taken = reading.errors.empty();
    return reading;
}

Reading apart(const std::string& path)
{
    Reading reading;
    // Handing over the same walk check as inProcess does keeps the warnings of both readings
    // comparable.
    reading.taken = level::ContainedLevel::read(path, reading.description, reading.errors, reading.warnings,
                                                game::WalkCheck::warn);
    return reading;
}

} // namespace

TEST(ContainedLevel, GivesTheLevelAndTheLinesThatTheReaderInProcessGives)
{
    // The process id in the name keeps test programs that run side by side out of each other's
    // folder.
    const std::string directory =
        (std::filesystem::temp_directory_path() / ("contained-level-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(directory);
    // The last path is never written, so both readers must also agree on how they report a file
    // that does not exist.
    const std::vector<std::string> levels = {
        level::LevelFile::builtInPath,
        "assets/levels/loop.lua",
        directory + "/warned.lua",
        directory + "/broken.lua",
        directory + "/missing.lua",
    };
    // The unnamed stream closes at the end of its statement, so the text is on disk before either
    // reader opens it.
    std::ofstream(directory + "/warned.lua") << leveltexts::withStart("tile { 5, 5 }\n");
    std::ofstream(directory + "/broken.lua") << leveltexts::withStart("prop { \"crate\", 0, 0 }\ntile { 70, 0 }\n");
    for (const std::string& path : levels) {
        const Reading expected = inProcess(path);
        const Reading reading = apart(path);
        EXPECT_EQ(reading.taken, expected.taken) << path;
        EXPECT_EQ(reading.errors, expected.errors) << path;
        EXPECT_EQ(reading.warnings, expected.warnings) << path;
        // A refused level has no description worth comparing; its lines were compared above.
        if (expected.taken) {
            EXPECT_EQ(bytesOf(reading.description), bytesOf(expected.description)) << path;
            EXPECT_EQ(reading.description.file, path);
        }
    }
    // The comparisons in the loop would also hold if both readers found nothing wrong, so this
    // makes sure that the broken level does bring errors.
    EXPECT_FALSE(apart(directory + "/broken.lua").errors.empty());
    std::filesystem::remove_all(directory);
}

// An answer from a reader that lies: its lines reach the terminal escaped, and a level that breaks a rule is refused.
TEST(ContainedLevel, TakesFromAnAnswerOnlyWhatTheProgramMayUse)
{
    level::LevelAnswer lying;
    // ESC, BEL and a line break, which must come out as visible text. With the break escaped, one
    // error cannot pass for two lines.
    lying.errors = {"x.lua: \x1b[2J\x07gone\nsecond"};
    level::LevelDescription description;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    // It captures by reference, so the second call encodes the answer as changed below. The lists
    // carry over between calls too, hence the clearing before the next one.
    const auto take = [&] {
        return level::ContainedLevel::take("x.lua", lying.encode(), description, errors, warnings,
                                           game::WalkCheck::warn);
    };
    EXPECT_FALSE(take());
    EXPECT_EQ(errors, std::vector<std::string>{"x.lua: \\x1b[2J\\x07gone\\nsecond"});

    // A description beside errors would be refused while decoding, so the errors go first to let
    // the answer reach the check of the rules.
    lying.errors.clear();
    lying.described = true;
    ASSERT_TRUE(level::LevelFile::read(level::LevelFile::builtInPath, lying.description, errors));
    // Column 70 encodes like any other number, but the grid ends at column 63, so the refusal has
    // to come from the rules and not from the decoding.
    lying.description.tiles[0].cell = {70, 0};
    lying.description.tiles[0].line = 3;
    errors.clear();
    EXPECT_FALSE(take());
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test of the prefix.
    EXPECT_EQ(errors[0].rfind("x.lua: the level reader's answer breaks a rule of the level: x.lua:3: tile (70, 0): "
                              "outside the grid",
                              0),
              0u)
        << errors[0];
    // Although the bytes decode to a full level, none of it may reach the caller's description
    // after the refusal.
    EXPECT_TRUE(description.tiles.empty());
}

TEST(ContainedLevel, TheLevelFormatStatesItsLimits)
{
    std::ifstream file(std::string(buildpaths::sourceDir) + "/docs/level-format.md");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A document that cannot be opened reads as empty text; stopping here gives one clear failure
    // instead of one for each figure.
    ASSERT_FALSE(text.empty());
    // The rows are built from the constants, so changing a limit without changing the document
    // fails here. The shift turns bytes into MiB: 16777216 >> 20 is 16.
    for (const std::string& figure : {
             "| the processor | " + std::to_string(level::ContainedLevel::processorSeconds) + " seconds |",
             "| the clock | " + std::to_string(level::ContainedLevel::clockSeconds) + " seconds |",
             "| memory | " + std::to_string(level::ContainedLevel::memoryMiB) + " MiB more than the program held",
             "| the answer | " + std::to_string(level::LevelAnswer::largestBytes >> 20) + " MiB |",
             "models or materials (" + std::to_string(level::LevelAnswer::mostNamed) + " each)",
         })
        EXPECT_NE(text.find(figure), std::string::npos) << figure;
}
