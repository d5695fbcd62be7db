// Hostile levels given with --level: each program ends with the level's one line and its status, in time and within
// its memory, before it opens a window, and the level file is left as it was.
#include "LevelTexts.h"
#include "support/BuildPaths.h"
#include "support/ProgramRunner.h"
#include "RunTreeCopy.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using leveltexts::header;
using leveltexts::withStart;

// One run of one program: the arguments, the level and the prepared files go in, and an exit
// status and a piece of standard error must come out. Rows are filled by position, so a new member
// belongs at the end, with a default.
struct LevelCase {
    std::string name;
    std::string tool;
    std::vector<std::string> arguments;
    // The level written as x.lua in the working directory before the run, when not empty.
    std::string level;
    // 1 where the level or walk is refused, and 0 for the one case that merely draws a warning and
    // runs.
    int status;
    std::string line; // on standard error
    // Called with the copied tree's directory, after x.lua is written and before the program
    // starts. Rows that leave it out get null, and the test then skips the call.
    std::function<void(const std::string& directory)> prepare = nullptr;
};

void PrintTo(const LevelCase& c, std::ostream* out)
{
    *out << c.name;
}

const double caseTimeout = 60.0;
// The file of huge_file is 3 GiB, or 3072 MiB, so a program that loaded it whole would pass this
// limit.
const long caseMemoryMiB = 2048;

const std::vector<std::string> onX = {"--level", "x.lua"};

// Builds the common row: dungeon is run on x.lua and must refuse it with status 1. It leaves
// prepare null, so cases that need further files are written out in full.
LevelCase dungeonWith(std::string name, std::string level, std::string line)
{
    return {std::move(name), "dungeon", onX, std::move(level), 1, std::move(line)};
}

// Writes walk.rec with the given first line and level line, and one frame.
std::function<void(const std::string&)> recordingOn(const std::string& first, const std::string& levelLine)
{
    // Both texts are captured by copy, because the function runs long after recordingOn has
    // returned and its parameters are gone.
    return [first, levelLine](const std::string& directory) {
        // The first line gets its line end here, but levelLine must bring its own, since the frame
        // follows directly; an empty one leaves the level out altogether. The temporary stream is
        // closed at the end of the statement, so the file is complete before the program reads it.
        std::ofstream(directory + "/walk.rec")
            << first << "\nseed 7\nroute yes\nkeys forward=119 back=115 left=113 right=101 turn_left=97 "
            << "turn_right=100 dismiss=13 cast=108 end_light=107 quit=27\n"
            << levelLine << "f 0.1\nend 1\n";
    };
}

std::vector<LevelCase> allCases()
{
    std::string junk;
    // 7919 is odd, so each run of 256 steps gives each byte value once: 0, 239, 222 and so on, 16
    // rounds in 4096 bytes. The junk is the same on each run, which keeps a failure repeatable.
    for (int i = 0; i < 4096; ++i)
        junk += static_cast<char>((i * 7919) % 256);
    // The broken level texts are run on dungeon, while film, bench and soak each get a missing
    // file to show that they refuse a level in the same way.
    return {
        {"missing_file", "dungeon", {"--level", "none.lua"}, "", 1, "none.lua: cannot read the level: "},
        {"a_directory", "dungeon", {"--level", "assets"}, "", 1, "assets: cannot read the level: "},
        {"huge_file", "dungeon", {"--level", "big.lua"}, "", 1, "big.lua: cannot read the level: ",
         [](const std::string& directory) {
             // truncate works on an existing file, so an empty one is created first.
             std::ofstream(directory + "/big.lua").flush();
             // Extends the file to 3 GiB without writing the data. The shift is done in off_t
             // because 3 << 30 does not fit a 32-bit int.
             ASSERT_EQ(truncate((directory + "/big.lua").c_str(), off_t{3} << 30), 0);
         }},
        dungeonWith("binary_junk", junk, "x.lua:"),
        dungeonWith("compiled_lua", std::string("\x1bLua\x51\x00\x01\x04", 8), "x.lua: the level is compiled Lua"),
        dungeonWith("endless_loop", withStart("while true do end\n"),
                    "x.lua: the level ran for more than 2 seconds and was stopped"),
        dungeonWith("huge_table", withStart("local t = {} for i = 1, 1e9 do t[i % 4096] = t[i % 4096] or {} "
                                            "table.insert(t[i % 4096], { i }) end\n"),
                    "x.lua: the level took more than 64 MiB and was stopped"),
        dungeonWith("deep_recursion", withStart("local function f() return 1 + f() end\nf()\n"),
                    "x.lua:13: stack overflow"),
        dungeonWith("forbidden_library", withStart("io.open('x.lua', 'w'):write('gone')\n"),
                    "x.lua:13: attempt to index global 'io' (a nil value)"),
        dungeonWith("syntax_error", withStart("tile { 0 0 }\n"), "x.lua:13: '}' expected near '0'"),
        dungeonWith("unknown_model", withStart("prop { \"crate\", 0, 0 }\n"),
                    "x.lua:13: prop \"crate\" on (0, 0): unknown model"),
        dungeonWith("unknown_material",
                    withStart("model { \"crate\", path = \"assets/model/gold.model\", material = \"wood\" }\n"),
                    "x.lua:13: model \"crate\": unknown material \"wood\""),
        dungeonWith("tile_outside_the_grid", withStart("tile { 64, 0 }\n"), "x.lua:13: tile (64, 0): outside the grid"),
        dungeonWith("two_tiles_on_one_cell", withStart("tile { 1, 1 }\ntile { 1, 1 }\n"),
                    "x.lua:14: tile (1, 1): two tiles on one cell"),
        dungeonWith("prop_on_a_missing_tile", withStart("prop { \"pillar\", 7, 7 }\n"),
                    "x.lua:13: prop \"pillar\" on (7, 7): no tile there"),
        dungeonWith("torch_on_a_missing_tile", withStart("torch { at = { 30, 2, 30 } }\n"),
                    "x.lua:13: torch 1: at (10, 10)"),
        dungeonWith("message_on_a_missing_tile", withStart("message { 3, 3, \"hi\" }\n"),
                    "x.lua:13: message on (3, 3)"),
        dungeonWith("no_start_tile", header(), "x.lua: start: no start tile"),
        dungeonWith("more_lights_than_the_renderer_takes",
                    withStart("torch { at = { 0, 2, 0 } }\ntorch { at = { 0, 2, 0 } }\ntorch { at = { 0, 2, 0 } }\n"
                              "torch { at = { 0, 2, 0 } }\n"),
                    "x.lua:16: lights: 5 lights with the spell light, more than the 4"),
        dungeonWith("more_instances_than_a_tile_holds",
                    withStart("tile { 0, 0, pieces = { \"-x\", \"-x\", \"-x\", \"-x\", \"-x\", \"-x\" } }\n"),
                    "x.lua:13: tile (0, 0): 12 instances, more than the 10 a tile holds"),
        dungeonWith("model_outside_the_run_tree",
                    withStart("model { 'passwd', path = '/etc/passwd', material = 'wall' }\n"),
                    "x.lua:13: model \"passwd\": path \"/etc/passwd\" is absolute"),
        {"film_missing_level", "dungeon-film", {"--level", "none.lua", "--seconds", "0.1"}, "", 1,
         "none.lua: cannot read the level: "},
        {"bench_missing_level", "dungeon-bench", {"--level", "none.lua", "--frames", "10"}, "", 1,
         "none.lua: cannot read the level: "},
        {"soak_missing_level", "dungeon-soak", {"--level", "none.lua", "--frames", "400"}, "", 1,
         "none.lua: cannot read the level: "},
        // Walks recorded on another level, or before levels were files, are not replayed on this one.
        {"film_replay_on_another_level", "dungeon-film", {"--replay", "walk.rec"}, "", 1,
         "dungeon-film: walk.rec was recorded on the level \"crypt\" with text hash 0123456789abcdef, not on "
         "\"dungeon\"",
         recordingOn("dungeon-walk 2", "level crypt 0123456789abcdef\nrules open\n")},
        {"film_replay_of_a_first_format_walk_on_another_level", "dungeon-film",
         {"--replay", "walk.rec", "--level", "x.lua"}, withStart(""), 1,
         "dungeon-film: walk.rec was recorded on the built-in level \"dungeon\", not on \"cell\"; replay it "
         "without --level",
         recordingOn("dungeon-walk 1", "")},
        {"film_level_with_warnings_runs", "dungeon-film",
         {"--level", "x.lua", "--seconds", "0.1"}, withStart("tile { 5, 5 }\n"), 0,
         "x.lua:13: warning: tile (5, 5): cannot be reached from the start at (0, 0)"},
    };
}

class LevelOption : public ::testing::TestWithParam<LevelCase> {
};

} // namespace

// Runs the case in its own copy of the run tree, then checks how the program ended, what it
// printed and that both level files still hold the same bytes.
TEST_P(LevelOption, EndsWithTheLevelsLineAndLosesNoFile)
{
    const LevelCase& c = GetParam();
    RunTreeCopy tree(DUNGEON_RUN_DIR);
    // Cases without a level text get no x.lua, as when a missing file or a directory is named.
    if (!c.level.empty())
        tree.replace("x.lua", c.level);
    if (c.prepare)
        c.prepare(tree.directory());
    const std::string builtIn = readFile(tree.directory() + "/assets/levels/dungeon.lua");
    // The program is started from the copy with the copy as its working directory, so relative
    // names such as x.lua and walk.rec are found there.
    ProgramRunner program(tree.directory() + "/" + c.tool, tree.directory(), c.arguments);
    program.limitMemory(caseMemoryMiB);
    const ProgramResult result = program.run(caseTimeout);
    EXPECT_FALSE(result.timedOut);
    EXPECT_FALSE(result.overMemory);
    // Checked apart from the exit status, so that a crash is reported as one and not just as a
    // wrong status.
    EXPECT_EQ(result.signal, 0) << "the program crashed";
    EXPECT_EQ(result.exitStatus, c.status) << result.out << result.err;
    // Searched for anywhere in standard error, since a run that goes on after a warning may print
    // other lines too.
    EXPECT_NE(result.err.find(c.line), std::string::npos) << result.err;
    // A level that is refused is refused before the window: nothing of the start-up is printed.
    if (c.status != 0) {
        EXPECT_EQ(result.out, "");
    }
    if (!c.level.empty()) {
        // The forbidden_library level tries to open x.lua for writing, which would empty the file
        // if io were within its reach.
        EXPECT_EQ(readFile(tree.directory() + "/x.lua"), c.level) << "the level was lost";
    }
    EXPECT_EQ(readFile(tree.directory() + "/assets/levels/dungeon.lua"), builtIn);
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, LevelOption, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<LevelCase>& test) {
                             std::string name = test.param.name;
                             // GoogleTest accepts just letters, digits and underscores here, so
                             // other characters become underscores; names that differ only in
                             // those would clash. The cast is needed because isalnum is undefined
                             // for negative char values.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });
