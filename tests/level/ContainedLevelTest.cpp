// The level read apart from the program gives what the reader in process gives: the same level, the same lines.
#include "LevelTexts.h"

#include "level/ContainedLevel.h"
#include "level/LevelAnswer.h"
#include "level/LevelCheck.h"
#include "level/LevelFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The description as the answer carries it, to compare two levels whole.
std::string bytesOf(const level::LevelDescription& description)
{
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

Reading inProcess(const std::string& path)
{
    Reading reading;
    reading.taken = level::LevelFile::read(path, reading.description, reading.errors);
    if (reading.taken)
        level::LevelCheck::check(reading.description, reading.errors, reading.warnings);
    reading.taken = reading.errors.empty();
    return reading;
}

Reading apart(const std::string& path)
{
    Reading reading;
    reading.taken = level::ContainedLevel::read(path, reading.description, reading.errors, reading.warnings);
    return reading;
}

} // namespace

TEST(ContainedLevel, GivesTheLevelAndTheLinesThatTheReaderInProcessGives)
{
    const std::string directory =
        (std::filesystem::temp_directory_path() / ("contained-level-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(directory);
    const std::vector<std::string> levels = {
        level::LevelFile::builtInPath,
        "assets/levels/loop.lua",
        directory + "/warned.lua",
        directory + "/broken.lua",
        directory + "/missing.lua",
    };
    std::ofstream(directory + "/warned.lua") << leveltexts::withStart("tile { 5, 5 }\n");
    std::ofstream(directory + "/broken.lua") << leveltexts::withStart("prop { \"crate\", 0, 0 }\ntile { 70, 0 }\n");
    for (const std::string& path : levels) {
        const Reading expected = inProcess(path);
        const Reading reading = apart(path);
        EXPECT_EQ(reading.taken, expected.taken) << path;
        EXPECT_EQ(reading.errors, expected.errors) << path;
        EXPECT_EQ(reading.warnings, expected.warnings) << path;
        if (expected.taken) {
            EXPECT_EQ(bytesOf(reading.description), bytesOf(expected.description)) << path;
            EXPECT_EQ(reading.description.file, path);
        }
    }
    EXPECT_FALSE(apart(directory + "/broken.lua").errors.empty());
    std::filesystem::remove_all(directory);
}
