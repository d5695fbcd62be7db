// The walk rules on a small hand-made grid: a wall, gate or prop on just one of the two cells of an edge stops a move.
#include "PlayerWorld.h"
#include "game/WalkRules.h"

#include <gtest/gtest.h>

namespace {

// Three cells in an L: (0, 0), its +X neighbour (1, 0) and its +Z neighbour (0, 1); (1, 1) is no tile.
struct EdgeCase {
    // GoogleTest appends this to the suite's name, so it must be unique in the table and hold
    // nothing but letters, digits and underscores.
    const char* name;
    int32_t fromColumn, fromRow, toColumn, toRow;
    // Set on the tile at (column, row) before the move.
    int32_t column, row;
    // Bit masks of Tile sides that replace the tile's own, so one row can set several sides at
    // once with |.
    uint8_t walls, gates;
    bool filled;
    // The answer expected under Walls. The default-constructed rules are expected to allow the
    // move whatever this says.
    bool passes;
};

using T = game::Tile;

// An edge belongs to two cells, and either may carry its wall. In WallOnlyOnTheArrivingCell the
// move goes from (0, 0) to (1, 0), and sideMinusX on (1, 0) closes that edge although (0, 0) has
// no wall. Rows that need no change still name an existing tile and set zeros, since the test
// stops when the tile is not found.
const EdgeCase edgeCases[] = {
    {"OpenEdge", 0, 0, 1, 0, 0, 0, 0, 0, false, true},
    {"WallOnTheLeavingCell", 0, 0, 1, 0, 0, 0, T::sidePlusX, 0, false, false},
    {"WallOnlyOnTheArrivingCell", 0, 0, 1, 0, 1, 0, T::sideMinusX, 0, false, false},
    {"WallOnlyOnTheArrivingCellAlongZ", 0, 0, 0, 1, 0, 1, T::sideMinusZ, 0, false, false},
    {"WallOnlyOnTheArrivingCellGoingBack", 1, 0, 0, 0, 0, 0, T::sidePlusX, 0, false, false},
    {"WallsOnTheOtherSidesOfTheArrivingCell", 0, 0, 1, 0, 1, 0, T::sidePlusX | T::sidePlusZ | T::sideMinusZ, 0, false,
     true},
    {"GateOnlyOnTheArrivingCell", 0, 0, 0, 1, 0, 1, 0, T::sideMinusZ, false, false},
    {"GateOnTheLeavingCell", 0, 0, 0, 1, 0, 0, 0, T::sidePlusZ, false, false},
    {"GateOnAnotherSide", 0, 0, 0, 1, 0, 0, 0, T::sidePlusX, false, true},
    {"FilledArrivingCell", 0, 0, 1, 0, 1, 0, 0, 0, true, false},
    {"FilledLeavingCellLetsItsOccupantOut", 0, 0, 1, 0, 0, 0, 0, 0, true, true},
    {"NoTileAndNoWall", 0, 0, -1, 0, 0, 0, 0, 0, false, false},
    {"NoTileInsideTheGrid", 1, 0, 1, 1, 0, 0, 0, 0, false, false},
    {"LeavingNoTile", 1, 1, 1, 0, 0, 0, 0, 0, false, true},
    {"Diagonal", 1, 0, 0, 1, 0, 0, 0, 0, false, false},
    {"StandingStill", 0, 0, 0, 0, 0, 0, 0, 0, false, false},
    {"TwoCellsAtOnce", 0, 0, 2, 0, 0, 0, 0, 0, false, false},
};

class WalkRulesEdge : public testing::TestWithParam<EdgeCase> {};

TEST_P(WalkRulesEdge, SolidRulesAskBothCellsOfTheEdgeAndOpenRulesNone)
{
    const EdgeCase& c = GetParam();
    PlayerWorld world({{0, 0, {}}, {1, 0, {}}, {0, 1, {}}});
    game::Tile* changed = game::findTile(world.dungeon.firstTile, c.column, c.row);
    ASSERT_NE(changed, nullptr);
    changed->walls = c.walls;
    changed->gates = c.gates;
    changed->filled = c.filled;
    game::Tile* first = world.dungeon.firstTile;

    EXPECT_EQ(game::WalkRules(game::WalkRules::Walls).allows(first, c.fromColumn, c.fromRow, c.toColumn, c.toRow),
              c.passes);
    // The default rules must let through even the diagonal, the two-cell step and the moves to no
    // tile.
    EXPECT_TRUE(game::WalkRules().allows(first, c.fromColumn, c.fromRow, c.toColumn, c.toRow));
}

INSTANTIATE_TEST_SUITE_P(Edges, WalkRulesEdge, testing::ValuesIn(edgeCases),
                         [](const testing::TestParamInfo<EdgeCase>& test) { return std::string(test.param.name); });

TEST(WalkRulesNames, EveryKindReadsBackFromItsNameAndNothingElseIsARule)
{
    for (game::WalkRules::Kind kind : {game::WalkRules::Open, game::WalkRules::Walls}) {
        // Start from the opposite kind, so that a fromName which returned true without setting its
        // result would be caught.
        game::WalkRules read(kind == game::WalkRules::Open ? game::WalkRules::Walls : game::WalkRules::Open);
        ASSERT_TRUE(game::WalkRules::fromName(game::WalkRules(kind).name(), read));
        EXPECT_EQ(read.kind, kind);
    }
    game::WalkRules untouched(game::WalkRules::Walls);
    // Near misses in case, trailing whitespace and length: a name has to match exactly, and a
    // refused word must leave the caller's rules as they were.
    for (const char* word : {"", "Walls", "walls ", "open\n", "wall", "none"})
        EXPECT_FALSE(game::WalkRules::fromName(word, untouched)) << word;
    EXPECT_EQ(untouched.kind, game::WalkRules::Walls);
}

}
