// The example levels shipped beside the built-in one: each is filmed as the program plays it, and each is whole.
#include "picture/Picture.h"
#include "support/BuildPaths.h"
#include "support/PictureFiles.h"
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

struct ExampleCase {
    const char* name;
    // A moment of its route, and a pixel box where its torch's flame burns then.
    const char* at;
    int frame;
    int flameLeft, flameTop, flameRight, flameBottom;
};

void PrintTo(const ExampleCase& c, std::ostream* out)
{
    *out << c.name;
}

class ExampleLevel : public testing::TestWithParam<ExampleCase> {};

// The mean of the three channels over a box of the picture.
double meanLevel(const Picture& picture, int left, int top, int right, int bottom)
{
    double sum = 0.0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            sum += (picture.at(x, y, 0) + picture.at(x, y, 1) + picture.at(x, y, 2)) / 3.0;
    return sum / ((right - left) * (bottom - top));
}

// The pixels of a box as bright and as warm as a flame burns.
int flamePixels(const Picture& picture, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            count += picture.at(x, y, 0) > 230 && picture.at(x, y, 1) > 150 ? 1 : 0;
    return count;
}

TEST_P(ExampleLevel, IsFilmedWithItsTorchBurningAndNoWarning)
{
    const ExampleCase& c = GetParam();
    const std::string level = std::string("assets/levels/") + c.name + ".lua";
    ProgramRunner info(runTreePath("level-info"), DUNGEON_RUN_DIR, {level});
    const ProgramResult report = info.run(60.0);
    ASSERT_EQ(report.exitStatus, 0) << report.err;
    EXPECT_NE(report.out.find("no warnings"), std::string::npos) << report.out;

    const std::string out = "/tmp/dungeon-example-" + std::string(c.name) + "-" + std::to_string(getpid());
    ProgramRunner film(runTreePath("dungeon-film"), DUNGEON_RUN_DIR,
                       {"--level", level, "--seconds", c.at, "--at", c.at, "--out", out});
    const ProgramResult result = film.run(600.0);
    ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
    char name[32];
    snprintf(name, sizeof name, "/frame_%06d.png", c.frame);
    const Picture picture = loadPicture(out + name);
    std::filesystem::remove_all(out);
    saveArtefact(picture, std::string("example_level_") + c.name);
    ASSERT_EQ(picture.width, 1280);
    // Lit, not a black void: the walls take the torch's light, and its flame burns brightest.
    EXPECT_GT(meanLevel(picture, 0, 0, picture.width, picture.height), 25.0);
    EXPECT_GT(flamePixels(picture, c.flameLeft, c.flameTop, c.flameRight, c.flameBottom), 300);
}

const ExampleCase exampleCases[] = {
    {"cell", "0.5", 30, 610, 0, 690, 100},
    {"loop", "2.2", 132, 440, 240, 490, 320},
};

INSTANTIATE_TEST_SUITE_P(Shipped, ExampleLevel, testing::ValuesIn(exampleCases),
                         [](const testing::TestParamInfo<ExampleCase>& test) { return std::string(test.param.name); });

} // namespace
