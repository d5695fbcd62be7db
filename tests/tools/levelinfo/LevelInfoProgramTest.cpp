// level-info run as a user runs it: the built-in level's plan, kept for a look, and a table of hostile levels and
// output paths, each ending with its line and status within its time and memory, losing no file it was given.
#include "support/BuildPaths.h"
#include "support/PictureFiles.h"
#include "support/ProgramRunner.h"
#include "RunTreeCopy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const double caseTimeout = 60.0;
const long caseMemoryMiB = 2048;
const std::string builtIn = "assets/levels/dungeon.lua";
const std::string pngStart = "\x89PNG\r\n\x1a\n";

struct GivenFile {
    std::string path;
    std::string bytes;
};

struct HostileCase {
    std::string name;
    std::vector<std::string> arguments;
    std::vector<GivenFile> given;
    int status;
    std::string linePart;
    std::function<void(const std::string& directory)> prepare = nullptr;
    long fileSizeLimit = 0;
};

void PrintTo(const HostileCase& c, std::ostream* out)
{
    *out << c.name;
}

std::function<void(const std::string&)> sparseFile(const std::string& path, off_t size)
{
    return [path, size](const std::string& directory) {
        std::ofstream(directory + "/" + path).flush();
        ASSERT_EQ(truncate((directory + "/" + path).c_str(), size), 0);
    };
}

std::string builtInText()
{
    return readFile(std::string(DUNGEON_RUN_DIR) + "/" + builtIn);
}

std::vector<HostileCase> allCases()
{
    const std::string level = builtInText();
    const std::string oldPlan = pngStart + std::string(500, 'p');
    return {
        {"missing_level", {"nowhere.lua"}, {}, 1, "nowhere.lua: cannot read the level: No such file or directory"},
        {"level_is_a_directory", {"assets"}, {}, 1, "assets: cannot read the level: is a directory"},
        {"level_is_a_device", {"/dev/zero"}, {}, 1, "/dev/zero: cannot read the level: is a device"},
        {"level_of_3_GB", {"big.lua"}, {}, 1, "big.lua: cannot read the level: is 3221225472 bytes, more than the",
         sparseFile("big.lua", off_t{3} << 30)},
        {"level_that_loops_for_ever", {"loop.lua", "--png", "plan.png"}, {{"loop.lua", "while true do end\n"}}, 1,
         "loop.lua: the level ran for more than 2 seconds and was stopped"},
        {"level_that_builds_a_huge_table", {"table.lua"},
         {{"table.lua", "local t = {}\nfor i = 1, 1e9 do t[i] = i end\n"}}, 1, "table.lua: the level took more than"},
        {"level_with_a_tile_far_off_the_grid", {"far.lua", "--png", "plan.png"},
         {{"far.lua", level + "tile { 100000, 0 }\n"}}, 1, "tile (100000, 0): outside the grid"},
        {"png_without_a_name", {builtIn, "--png", ""}, {}, 2, "level-info: --png needs a file name"},
        {"png_is_a_directory", {builtIn, "--png", "assets"}, {}, 1, "level-info: cannot write assets: it is a directory"},
        {"png_is_the_level", {"mine.lua", "--png", "mine.lua"}, {{"mine.lua", level}}, 1,
         "cannot write mine.lua: it is the level being read"},
        {"png_is_the_level_even_with_overwrite", {"mine.lua", "--png", "./mine.lua", "--overwrite"},
         {{"mine.lua", level}}, 1, "cannot write ./mine.lua: it is the level being read"},
        {"png_over_a_text_file", {builtIn, "--png", "notes.txt"}, {{"notes.txt", "kept"}}, 1,
         "cannot write notes.txt: it is there and is no PNG picture; --overwrite replaces it"},
        {"png_over_a_device", {builtIn, "--png", "/dev/full"}, {}, 1, "cannot write /dev/full: it is not a regular file"},
        {"png_in_proc", {builtIn, "--png", "/proc/plan.png"}, {}, 1, "level-info: cannot write /proc/plan.png: "},
        {"png_inside_a_file", {builtIn, "--png", "a_file/plan.png"}, {{"a_file", "kept"}}, 1,
         "cannot write a_file/plan.png: Not a directory"},
        {"png_on_a_full_disk_keeps_the_old_plan", {builtIn, "--png", "old.png"}, {{"old.png", oldPlan}}, 1,
         "level-info: cannot write old.png: ", nullptr, 1000},
    };
}

class LevelInfoHostile : public ::testing::TestWithParam<HostileCase> {
};

} // namespace

TEST_P(LevelInfoHostile, EndsWithItsLineAndLosesNoFile)
{
    const HostileCase& c = GetParam();
    RunTreeCopy tree(DUNGEON_RUN_DIR);
    for (const GivenFile& file : c.given)
        tree.replace(file.path, file.bytes);
    if (c.prepare)
        c.prepare(tree.directory());
    ProgramRunner program(tree.directory() + "/level-info", tree.directory(), c.arguments);
    program.limitMemory(caseMemoryMiB);
    if (c.fileSizeLimit > 0)
        program.limitFileSize(c.fileSizeLimit);
    const ProgramResult result = program.run(caseTimeout);
    EXPECT_FALSE(result.timedOut);
    EXPECT_FALSE(result.overMemory);
    EXPECT_EQ(result.signal, 0) << "the program crashed";
    EXPECT_EQ(result.exitStatus, c.status) << result.out << result.err;
    EXPECT_NE(result.err.find(c.linePart), std::string::npos) << result.err;
    for (const GivenFile& file : c.given)
        EXPECT_EQ(readFile(tree.directory() + "/" + file.path), file.bytes) << file.path << " was lost";
    // No plan, whole or in part, is left beside the files.
    for (const auto& entry : std::filesystem::directory_iterator(tree.directory())) {
        const std::string name = entry.path().filename().string();
        const bool given = std::any_of(c.given.begin(), c.given.end(), [&name](const GivenFile& file) { return file.path == name; });
        EXPECT_TRUE(given || name.find(".png") == std::string::npos) << name << " was left";
    }
}

INSTANTIATE_TEST_SUITE_P(LevelsAndOutputs, LevelInfoHostile, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<HostileCase>& test) {
                             std::string name = test.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(LevelInfoProgram, DrawsTheBuiltInLevelsPlanTheSameEachTimeAndKeepsIt)
{
    // Kept among the artefacts, where the last run's plan is a PNG that this one may replace.
    mkdir(DUNGEON_ARTEFACT_DIR, 0755);
    const std::string kept = std::string(DUNGEON_ARTEFACT_DIR) + "/level_plan_dungeon.png";
    ProgramRunner first(runTreePath("level-info"), DUNGEON_RUN_DIR, {builtIn, "--png", kept});
    const ProgramResult drawn = first.run(caseTimeout);
    ASSERT_EQ(drawn.exitStatus, 0) << drawn.err;
    EXPECT_EQ(drawn.err, "");
    const Picture plan = loadPicture(kept);
    ASSERT_GT(plan.width, 0);
    EXPECT_NE(drawn.out.find("plan: " + kept + ", " + std::to_string(plan.width) + " x " +
                             std::to_string(plan.height) + " pixels\n"),
              std::string::npos)
        << drawn.out;
    EXPECT_NE(drawn.out.find("tiles: 30, columns 0 to 8, rows 0 to 9\n"), std::string::npos) << drawn.out;
    EXPECT_NE(drawn.out.find("\nno warnings\n"), std::string::npos) << drawn.out;

    // Over a file that is no picture, with --overwrite, from another process: the same bytes.
    RunTreeCopy tree(DUNGEON_RUN_DIR);
    tree.replace("notes.txt", std::string("not a plan"));
    ProgramRunner second(tree.directory() + "/level-info", tree.directory(),
                         {builtIn, "--png", "notes.txt", "--overwrite"});
    const ProgramResult again = second.run(caseTimeout);
    ASSERT_EQ(again.exitStatus, 0) << again.err;
    EXPECT_EQ(readFile(tree.directory() + "/notes.txt"), readFile(kept));
}
