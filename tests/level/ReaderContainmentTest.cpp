// Levels that crash, hang or swamp the reader itself, through level-info and dungeon-film: each ends in one line and
// status 1, within the reader's time and memory, and writes nothing.
#include "LevelTexts.h"
#include "support/BuildPaths.h"
#include "support/ProgramRunner.h"
#include "RunTreeCopy.h"

#include "level/ContainedLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using leveltexts::withStart;

struct ReaderCase {
    std::string name;
    std::string level;
    // Set for the cases that fail the reader after its sandbox, as a fault of the reader itself would.
    std::string fault;
    std::string line;
    // The sandbox may come to stop the case itself, with a line of its own that names the file; the reader's
    // containment stays under test through the faults.
    bool sandboxMayStopIt = false;
};

struct ReaderRun {
    ReaderCase level;
    std::string tool;
};

void PrintTo(const ReaderRun& c, std::ostream* out)
{
    *out << c.level.name << " through " << c.tool;
}

// The reader's clock and the start-up of a program on a loaded machine.
const double caseSeconds = level::ContainedLevel::clockSeconds + 12.0;
// The program refuses a level before it opens a window, well within this.
const long programMiB = 512;
// The reader takes at most its limit beyond what the program held at the fork; one turn of the test's watch more.
const long readerMiB = static_cast<long>(level::ContainedLevel::memoryMiB) + programMiB;

const std::string outOfTime = "x.lua: reading the level ran out of time: it was stopped after 4 seconds of the "
                              "processor or 8 on the clock";
const std::string outOfMemory = "x.lua: reading the level ran out of memory: it was stopped at 512 MiB";
const std::string crashed = "x.lua: reading the level crashed: it ended with ";

std::vector<ReaderCase> readerCases()
{
    return {
        {"gfind_overflows_the_stack",
         withStart("for _ in string.gfind(\"aaaa\", string.rep(\"a-\", 400000)) do end\n"), "", crashed, true},
        {"xpcall_handler_spins_unwatched",
         withStart("xpcall(function() while true do end end, function() while true do end end)\n"), "", outOfTime,
         true},
        {"one_string_shared_by_many_messages",
         withStart("local s = string.rep(\"x\", 16 * 1024 * 1024)\nfor i = 1, 4000 do message { 0, 0, s } end\n"),
         "", outOfMemory, true},
        {"reader_crashes", withStart(""), "crash", crashed},
        {"reader_hangs", withStart(""), "hang", outOfTime},
        {"reader_allocates_without_end", withStart(""), "allocate", outOfMemory},
        {"reader_answers_damaged", withStart(""), "damage", "x.lua: the level reader's answer is damaged: "},
    };
}

std::vector<ReaderRun> readerRuns()
{
    std::vector<ReaderRun> runs;
    for (const ReaderCase& c : readerCases()) {
        runs.push_back({c, "level-info"});
        runs.push_back({c, "dungeon-film"});
    }
    return runs;
}

// Every path under the directory, to see that a run added none.
std::vector<std::string> pathsUnder(const std::string& directory)
{
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory))
        paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

class ReaderContainment : public ::testing::TestWithParam<ReaderRun> {
};

} // namespace

TEST_P(ReaderContainment, EndsInOneLineWithinTheLimitsAndWritesNothing)
{
    const ReaderCase& c = GetParam().level;
    const std::string& tool = GetParam().tool;
    RunTreeCopy tree(DUNGEON_RUN_DIR);
    tree.replace("x.lua", c.level);
    const std::vector<std::string> before = pathsUnder(tree.directory());
    const std::vector<std::string> arguments =
        tool == "level-info" ? std::vector<std::string>{"x.lua", "--png", "plan.png"}
                             : std::vector<std::string>{"--level", "x.lua", "--seconds", "0.1", "--every", "1",
                                                        "--out", "frames", "--sheet", "sheet.png", "--wav", "run.wav"};
    ProgramRunner program(tree.directory() + "/" + tool, tree.directory(), arguments);
    if (!c.fault.empty())
        program.setEnvironment("DUNGEON_LEVEL_READER_FAULT", c.fault);
    program.limitMemory(programMiB);
    program.limitChildMemory(readerMiB);
    const auto start = std::chrono::steady_clock::now();
    const ProgramResult result = program.run(caseSeconds);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    EXPECT_FALSE(result.timedOut);
    EXPECT_FALSE(result.overMemory) << "a child held " << result.childPeakMiB << " MiB";
    EXPECT_LT(seconds, caseSeconds);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_EQ(result.out, "");
    ASSERT_FALSE(result.err.empty());
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(result.err.back(), '\n');
    const bool contained = result.err.rfind(c.line, 0) == 0;
    const bool stoppedBySandbox = c.sandboxMayStopIt && result.err.rfind("x.lua", 0) == 0;
    EXPECT_TRUE(contained || stoppedBySandbox) << result.err;
    EXPECT_EQ(pathsUnder(tree.directory()), before);
    EXPECT_EQ(readFile(tree.directory() + "/x.lua"), c.level);
}

INSTANTIATE_TEST_SUITE_P(HostileLevels, ReaderContainment, ::testing::ValuesIn(readerRuns()),
                         [](const ::testing::TestParamInfo<ReaderRun>& test) {
                             std::string name = test.param.level.name + "_" + test.param.tool;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });
