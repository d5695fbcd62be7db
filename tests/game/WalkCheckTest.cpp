// The level's walk warnings on small level texts: what the step rule finds walled off, one line each.
#include "game/WalkCheck.h"
#include "level/LevelCheck.h"
#include "level/LevelFile.h"
#include "level/LevelTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using leveltexts::header;
using leveltexts::withStart;

struct WarnedLevel {
    const char* name;
    std::string text;
    std::vector<std::string> warnings;
};

// GoogleTest finds this by the argument's type and prints the name instead of the whole record.
void PrintTo(const WarnedLevel& c, std::ostream* out)
{
    *out << c.name;
}

// The wall is on the edge that tile (1, 0) shares with (0, 0). This string must stay defined ahead
// of warnedLevels, which copies it during start-up.
const std::string farSideWall = "tile { 1, 0, walls = { [\"-x\"] = true } }\n";

// Command numbers count single steps after repeats are expanded: turn_left once and forward twice
// make the second forward command 3.
const WarnedLevel warnedLevels[] = {
    {"AnUnreachableTileAndARouteIntoAWall",
     withStart("tile { 5, 5 }\nroute { 1, \"turn_left\", 2, \"forward\" }\n"),
     {"x.lua:13: warning: tile (5, 5): cannot be reached from the start at (0, 0); open a wall toward it or remove it",
      "x.lua:14: warning: route: command 3 (forward) at (1, 0) walks into a wall; change the route there"}},
    {"AWallOnTheStartsSideCutsTheTileBehindItOff",
     withStart("tile { 0, 0, walls = { [\"+x\"] = true } }\n"),
     {"x.lua:11: warning: tile (1, 0): cannot be reached from the start at (0, 0); open a wall toward it or remove "
      "it"}},
    // The free walk stops at a wall on either cell's side of an edge, and so do the warnings.
    {"AWallOnlyOnTheFarSideCutsItOffToo",
     withStart(farSideWall),
     {"x.lua:13: warning: tile (1, 0): cannot be reached from the start at (0, 0); open a wall toward it or remove "
      "it"}},
    {"ARouteIntoAWallOnlyOnTheFarSide",
     header() + farSideWall + "start { 0, 0, facing = 270 }\nroute { 1, \"forward\" }\n",
     {"x.lua:12: warning: tile (1, 0): cannot be reached from the start at (0, 0); open a wall toward it or remove it",
      "x.lua:14: warning: route: command 1 (forward) at (0, 0) walks into a wall; change the route there"}},
    // The route's walk passes gates and props; the free walk may reach what only they close.
    {"GatesAndFilledTilesWarnOfNothing",
     header() + "prop { \"pillar\", 0, 0, blocks = \"+x\" }\nprop { \"pillar\", 1, 0, blocks = \"tile\" }\n"
                "start { 0, 0, facing = 270 }\nroute { 1, \"forward\", 1, \"back\" }\n",
     {}},
    {"OnlyTheRoutesFirstStepIntoAWall",
     header() + "start { 0, 0, facing = 270 }\nroute { 2, \"forward\", 1, \"right\", 3, \"back\" }\n",
     {"x.lua:13: warning: route: command 2 (forward) at (1, 0) walks into a wall; change the route there"}},
};

class WalkCheckTest : public ::testing::TestWithParam<WarnedLevel> {};

TEST_P(WalkCheckTest, WarnsOfEachTileOutOfReachAndTheRoutesFirstStepIntoAWall)
{
    const WarnedLevel& c = GetParam();
    level::LevelDescription description;
    std::vector<std::string> errors;
    // The message is only built on failure, so errors may be empty when the read succeeds.
    ASSERT_TRUE(level::LevelFile::readText("x.lua", c.text, description, errors)) << errors.front();
    std::vector<std::string> warnings;
    level::LevelCheck::check(description, errors, warnings, game::WalkCheck::warn);
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Comparing whole lists checks wording, order and count at once, so an empty list demands
    // silence.
    EXPECT_EQ(warnings, c.warnings);
}

INSTANTIATE_TEST_SUITE_P(Levels, WalkCheckTest, ::testing::ValuesIn(warnedLevels),
                         [](const ::testing::TestParamInfo<WarnedLevel>& test) { return std::string(test.param.name); });

}
