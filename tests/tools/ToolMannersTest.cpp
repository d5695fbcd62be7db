// Every tool answers --help and --version on standard output with status 0, and names a wrong option or value in
// one line on standard error with status 2.
#include "cli/CommandLine.h"
#include "support/BuildPaths.h"
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Tool {
    const char* name;
    std::vector<std::string> badValue; // arguments with one value the tool must refuse
    const char* namedInRefusal;
};

const Tool tools[] = {
    {"dungeon", {"--record"}, "--record"},
    {"model-import", {"in.obj", "out.model", "--scale", "inf"}, "--scale"},
    {"model-info", {"--placement", "lamp", "x.model"}, "lamp"},
    {"dungeon-film", {"--dt", "0"}, "--dt"},
    {"dungeon-bench", {"--frames", "many"}, "many"},
    {"dungeon-soak", {"--frames", "0"}, "--frames"},
    {"dungeon-waveform", {"t.wav", "p.png", "--width", "5"}, "--width"},
    {"level-info", {"level.lua", "--png"}, "--png"},
};

ProgramResult run(const Tool& tool, std::vector<std::string> arguments)
{
    ProgramRunner program(runTreePath(tool.name), DUNGEON_RUN_DIR, std::move(arguments));
    return program.run(60.0);
}

void expectOneLineNaming(const ProgramResult& result, const Tool& tool, const std::string& named)
{
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind(std::string(tool.name) + ": ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(named), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("--help"), std::string::npos) << result.err;
    ASSERT_FALSE(result.err.empty());
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
}

} // namespace

TEST(ToolManners, HelpVersionAndMistakesForEveryTool)
{
    for (const Tool& tool : tools) {
        SCOPED_TRACE(tool.name);

        const ProgramResult help = run(tool, {"--help"});
        EXPECT_EQ(help.exitStatus, 0);
        EXPECT_NE(help.out.find(std::string("Usage: ") + tool.name), std::string::npos) << help.out;
        EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
        EXPECT_EQ(help.err, "");

        const ProgramResult version = run(tool, {"--version"});
        EXPECT_EQ(version.exitStatus, 0);
        EXPECT_EQ(version.out, std::string(tool.name) + " " + CommandLine::version() + "\n");
        EXPECT_EQ(version.err, "");

        expectOneLineNaming(run(tool, {"--no-such-option"}), tool, "--no-such-option");
        expectOneLineNaming(run(tool, tool.badValue), tool, tool.namedInRefusal);
    }
}

// The film's help once said that a run lasts the whole route by default; it lasts 20 s, half of it.
TEST(ToolManners, FilmHelpGivesTheRunLengthThatARunHas)
{
    const ProgramResult help = run(tools[3], {"--help"});
    ASSERT_EQ(help.exitStatus, 0);
    const size_t option = help.out.find("--seconds");
    ASSERT_NE(option, std::string::npos) << help.out;
    // The option's entry runs to the next option's.
    const std::string entry = help.out.substr(option, help.out.find("\n  -", option) - option);
    EXPECT_NE(entry.find("FLOAT=20 "), std::string::npos) << entry;
    EXPECT_NE(entry.find("about 42"), std::string::npos) << entry;
    EXPECT_EQ(entry.find("whole route"), std::string::npos) << entry;
}
