// A short soak of the real demo scene under random frame times and key releases.
#include "support/BuildPaths.h"
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

TEST(Soak, ThousandRandomFramesStayWithinTheirLimits)
{
    ProgramRunner soak(runTreePath("dungeon-soak"), DUNGEON_RUN_DIR, {"--frames", "1000", "--seed", "7"});
    const ProgramResult result = soak.run(1500.0);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("dungeon-soak: passed"), std::string::npos) << result.out;
}
