// The start-up script's brightness met as a user meets it: the real program, each value in a run tree of its own,
// under a time and memory limit; a bad value is reported on its line and the walk goes on as it always did.
#include "support/BuildPaths.h"
#include "support/ProgramRunner.h"
#include "RunTreeCopy.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

const double caseTimeout = 120.0;
const long caseMemoryMiB = 2048;

struct BrightnessCase {
    const char* name;
    const char* script;
    // The whole report on standard error, "" when the value is taken.
    const char* report;
};

void PrintTo(const BrightnessCase& c, std::ostream* out)
{
    *out << c.name;
}

#define KEEPS "; the picture keeps brightness 1\n"
const BrightnessCase brightnessCases[] = {
    {"Text", "brightness = 'bright'\n", "-- brightness: a brightness is a number, not a string" KEEPS},
    {"NumberAsText", "brightness = '2'\n", "-- brightness: a brightness is a number, not a string" KEEPS},
    {"Boolean", "brightness = true\n", "-- brightness: a brightness is a number, not a boolean" KEEPS},
    {"Table", "brightness = { 2 }\n", "-- brightness: a brightness is a number, not a table" KEEPS},
    {"Function", "brightness = print\n", "-- brightness: a brightness is a number, not a function" KEEPS},
    {"Zero", "brightness = 0\n", "-- brightness: 0 is outside 0.25 to 4" KEEPS},
    {"Negative", "brightness = -1\n", "-- brightness: -1 is outside 0.25 to 4" KEEPS},
    {"JustBelow", "brightness = 0.2499\n", "-- brightness: 0.2499 is outside 0.25 to 4" KEEPS},
    {"JustAbove", "brightness = 4.001\n", "-- brightness: 4.001 is outside 0.25 to 4" KEEPS},
    {"Huge", "brightness = 1e308\n", "-- brightness: 1e+308 is outside 0.25 to 4" KEEPS},
    {"NotANumber", "brightness = 0/0\n", "-- brightness: nan is outside 0.25 to 4" KEEPS},
    {"Infinite", "brightness = 1/0\n", "-- brightness: inf is outside 0.25 to 4" KEEPS},
    {"MinusInfinite", "brightness = -1/0\n", "-- brightness: -inf is outside 0.25 to 4" KEEPS},
    // A number with a metatable cannot be made in Lua 5.1, but a table can pretend to be one.
    {"TableThatAddsLikeANumber",
     "brightness = setmetatable({}, { __add = function() return 2 end, __tostring = function() return '2' end })\n",
     "-- brightness: a brightness is a number, not a table" KEEPS},
    // The globals table guarded by a metamethod that raises: the read is raw, so nothing is raised outside a call.
    {"GuardedGlobals", "setmetatable(_G, { __index = function() error('no such global') end })\n", ""},
    {"LeftAfterARunTimeError", "brightness = 0\nerror('later')\n",
     "-- assets/lua/sample_script.lua:2: later\n-- brightness: 0 is outside 0.25 to 4" KEEPS},
    // After the keys' reports, in the order the start-up reads them.
    {"AfterTheKeys", "keys = { forward = 'p' }\nbrightness = 'x'\n",
     "-- keys.forward: p pauses the walk; forward keeps w\n"
     "-- brightness: a brightness is a number, not a string" KEEPS},
    {"Lowest", "brightness = 0.25\n", ""},
    {"Highest", "brightness = 4\n", ""},
    {"Unset", "brightness = nil\n", ""},
};
#undef KEEPS

// Every file of the tree with its size, links followed.
std::map<std::string, uintmax_t> filesOf(const std::string& root)
{
    std::map<std::string, uintmax_t> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(root).string()] = entry.file_size();
    return files;
}

// The lines of the script's reports in a text.
size_t reportLines(const std::string& text)
{
    size_t lines = 0;
    for (size_t at = text.find("-- "); at != std::string::npos; at = text.find("-- ", at + 1))
        ++lines;
    return lines;
}

class BrightnessScript : public testing::TestWithParam<BrightnessCase> {};

}

TEST_P(BrightnessScript, BadValueIsReportedOnItsLineAndTheWalkGoesOn)
{
    const BrightnessCase& c = GetParam();
    RunTreeCopy tree(DUNGEON_RUN_DIR);
    tree.replace("assets/lua/sample_script.lua", std::string(c.script));
    const std::map<std::string, uintmax_t> before = filesOf(tree.directory());
    ProgramRunner program(tree.directory() + "/dungeon", tree.directory(), {"--no-route"});
    program.limitMemory(caseMemoryMiB);
    program.start();
    const unsigned long window = program.waitForWindow("Hello GL", caseTimeout);
    ASSERT_NE(window, 0u);
    program.sendKey(window, "Escape");
    const ProgramResult result = program.wait(caseTimeout);
    EXPECT_FALSE(result.timedOut);
    EXPECT_FALSE(result.overMemory);
    EXPECT_EQ(result.signal, 0) << "the program crashed";
    EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
    // The script's report ends with the empty line that closes the script's output, and nothing else reports.
    const std::string whole = std::string(c.report) + "\n";
    EXPECT_NE(result.err.find(whole), std::string::npos) << result.err;
    EXPECT_EQ(reportLines(result.err), reportLines(c.report)) << result.err;
    EXPECT_EQ(filesOf(tree.directory()), before) << "a file of the run tree was lost or changed";
}

INSTANTIATE_TEST_SUITE_P(Values, BrightnessScript, testing::ValuesIn(brightnessCases),
                         [](const testing::TestParamInfo<BrightnessCase>& test) { return std::string(test.param.name); });
