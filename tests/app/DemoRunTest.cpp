// The whole demo as a user runs it: it starts, walks, takes the spell and dismissal keys, and ends on an Escape release.
#include "support/BuildPaths.h"
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

const double startTimeout = 60.0;

TEST(DemoRun, WalksTakesKeysAndEndsCleanlyOnEscape)
{
    ProgramRunner program(runTreePath("dungeon"), DUNGEON_RUN_DIR);
    program.start();
    const unsigned long window = program.waitForWindow("Hello GL", startTimeout);
    ASSERT_NE(window, 0u);
    // Let the route run a while, then cast the spell and dismiss whatever shows.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    program.sendKey(window, "l");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    program.sendKey(window, "Return");
    program.sendKey(window, "L");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    program.sendKey(window, "Escape");
    const ProgramResult result = program.wait(startTimeout);

    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_NE(result.out.find("Lua 5.1"), std::string::npos) << result.out;
    // The start-up script ran without error: only its closing empty line is on standard error.
    EXPECT_EQ(result.err, "\n");
    EXPECT_EQ(result.out.find("Error"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("ERROR"), std::string::npos) << result.out;
}

} // namespace
