// Entry of the GL test program: runs in the run tree, and death tests re-run the program to get a context of their own.
#include "support/BuildPaths.h"
#include <gtest/gtest.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (chdir(DUNGEON_RUN_DIR) != 0)
        return 1;
    return RUN_ALL_TESTS();
}
