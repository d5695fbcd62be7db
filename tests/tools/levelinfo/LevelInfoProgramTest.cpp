// level-info run as a user runs it on the built-in level, its plan kept among the artefacts to be looked at.
#include "support/BuildPaths.h"
#include "support/PictureFiles.h"
#include "support/ProgramRunner.h"
#include "RunTreeCopy.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

TEST(LevelInfoProgram, DrawsTheBuiltInLevelsPlanTheSameEachTimeAndKeepsIt)
{
    const std::string builtIn = "assets/levels/dungeon.lua";
    // The last run's plan is a PNG, which this one may replace.
    mkdir(DUNGEON_ARTEFACT_DIR, 0755);
    const std::string kept = std::string(DUNGEON_ARTEFACT_DIR) + "/level_plan_dungeon.png";
    ProgramRunner first(runTreePath("level-info"), DUNGEON_RUN_DIR, {builtIn, "--png", kept});
    const ProgramResult drawn = first.run(60.0);
    ASSERT_EQ(drawn.exitStatus, 0) << drawn.err;
    EXPECT_EQ(drawn.err, "");
    const Picture plan = loadPicture(kept);
    ASSERT_GT(plan.width, 0);
    EXPECT_NE(drawn.out.find("plan: " + kept + ", " + std::to_string(plan.width) + " x " +
                             std::to_string(plan.height) + " pixels\n"),
              std::string::npos)
        << drawn.out;
    EXPECT_NE(drawn.out.find("tiles: 30, columns 0 to 8, rows 0 to 9\n"), std::string::npos) << drawn.out;
    EXPECT_NE(drawn.out.find("route: 116 commands, walked unless --no-route; 18 steps, ending on (6, 8)\n"),
              std::string::npos)
        << drawn.out;
    EXPECT_NE(drawn.out.find("\nno warnings\n"), std::string::npos) << drawn.out;

    // Over a file that is no picture, with --overwrite, from another process: the same bytes.
    RunTreeCopy tree(DUNGEON_RUN_DIR);
    tree.replace("notes.txt", std::string("not a plan"));
    ProgramRunner second(tree.directory() + "/level-info", tree.directory(),
                         {builtIn, "--png", "notes.txt", "--overwrite"});
    const ProgramResult again = second.run(60.0);
    ASSERT_EQ(again.exitStatus, 0) << again.err;
    EXPECT_EQ(readFile(tree.directory() + "/notes.txt"), readFile(kept));
}
