// The program run as a user runs it: in the run tree, under the virtual X server.
#include "support/BuildPaths.h"
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

namespace {

const double startTimeout = 60.0;

} // namespace

TEST(ProgramRun, OpensItsWindowAndEndsOnEscapeRelease)
{
    ProgramRunner program(runTreePath("dungeon"), DUNGEON_RUN_DIR);
    program.start();
    const unsigned long window = program.waitForWindow("Hello GL", startTimeout);
    // Zero means that no window was found in time; the fatal check keeps the calls below from
    // using it.
    ASSERT_NE(window, 0u);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(program.windowSize(window, width, height));
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 800);
    program.sendKey(window, "Escape");
    const ProgramResult result = program.wait(startTimeout);
    // Checked apart from the status, so that a program that hangs is told from one that ends
    // badly.
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0);
    // Both labels are matched letter for letter, so a change to the program's printed text has to
    // be made here too.
    EXPECT_NE(result.out.find("GL_VERSION: "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("GL_SHADER_VERISON: "), std::string::npos) << result.out;
}

TEST(ProgramRun, EndsOnWindowCloseRequest)
{
    ProgramRunner program(runTreePath("dungeon"), DUNGEON_RUN_DIR);
    program.start();
    const unsigned long window = program.waitForWindow("Hello GL", startTimeout);
    ASSERT_NE(window, 0u);
    // No key is sent in this test, so the clean exit has to come from the close request alone.
    program.requestClose(window);
    const ProgramResult result = program.wait(startTimeout);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0);
}
