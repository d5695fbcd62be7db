// A program started where there is no run tree fails on its first shader as it always has, then says on standard
// error where to run it from; within a run tree a missing shader gets no such line.
#include "support/BuildPaths.h"

#include "RunTreeCopy.h"
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const double runTimeout = 120.0;
const long memoryMiB = 2048;

struct PlaceCase {
    const char* name;
    const char* program;
    // Makes the working directory's contents; the directory itself exists.
    std::function<void(const std::string& directory)> prepare;
    bool inRunTree;
    bool hinted;
};

void PrintTo(const PlaceCase& c, std::ostream* out)
{
    *out << c.name;
}

const PlaceCase placeCases[] = {
    {"EmptyFolder", "dungeon", [](const std::string&) {}, false, true},
    {"AssetsIsAFile", "dungeon",
     [](const std::string& directory) { std::ofstream(directory + "/assets") << "not a folder"; }, false, true},
    {"AssetsHoldsNoShaders", "dungeon", [](const std::string& directory) { fs::create_directory(directory + "/assets"); },
     false, false},
    {"FilmInAnEmptyFolder", "dungeon-film", [](const std::string&) {}, false, true},
    {"RunTreeWithoutTheFirstShader", "dungeon",
     [](const std::string&) {}, true, false},
};

class StartElsewhere : public testing::TestWithParam<PlaceCase> {};

TEST_P(StartElsewhere, KeepsTheShaderMessageAndSaysWhereToRun)
{
    const PlaceCase& c = GetParam();
    RunTreeCopy tree(DUNGEON_RUN_DIR);
    std::string directory = tree.directory();
    if (c.inRunTree) {
        tree.remove("assets/shader/multiLight.vert");
    } else {
        directory = tree.directory() + "/elsewhere";
        fs::create_directory(directory);
    }
    c.prepare(directory);

    ProgramRunner program(runTreePath(c.program), directory);
    program.limitMemory(memoryMiB);
    const ProgramResult result = program.run(runTimeout);
    EXPECT_FALSE(result.timedOut);
    EXPECT_FALSE(result.overMemory);
    EXPECT_EQ(result.exitStatus, 1) << result.out << result.err;
    const std::string message = "File 'assets/shader/multiLight.vert' nbot foundShader fuckup (multiLight): ";
    const size_t at = result.out.find(message);
    ASSERT_NE(at, std::string::npos) << result.out;
    // The message is the last of standard output, a line of its own.
    EXPECT_EQ(result.out.find('\n', at), result.out.size() - 1) << result.out;
    const std::string hint = std::string("There is no assets/ folder here: run the program from the folder that holds "
                                         "it, its run tree (") +
                             DUNGEON_RUN_DIR + ").\n";
    const bool endsWithHint =
        result.err.size() >= hint.size() && result.err.compare(result.err.size() - hint.size(), hint.size(), hint) == 0;
    EXPECT_EQ(endsWithHint, c.hinted) << result.err;
    EXPECT_EQ(result.err.find("There is no assets/"), c.hinted ? result.err.size() - hint.size() : std::string::npos)
        << "one hint only: " << result.err;
}

INSTANTIATE_TEST_SUITE_P(Places, StartElsewhere, testing::ValuesIn(placeCases),
                         [](const testing::TestParamInfo<PlaceCase>& test) { return std::string(test.param.name); });

}
