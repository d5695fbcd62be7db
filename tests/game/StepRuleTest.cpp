// The step rule over a level's description: what each piece and prop on either cell of an edge makes of a step.
#include "game/StepRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using level::Blocks;
using level::Piece;
using Stop = game::StepRule::Stop;
using T = game::Tile;

// Three cells in an L: (0, 0), its +X neighbour (1, 0) and its +Z neighbour (0, 1); (1, 1) is rock.
struct StepCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    level::Cell from;
    // The side of the leaving cell that the step crosses: from (0, 0), sidePlusX arrives at (1, 0)
    // and sidePlusZ at (0, 1).
    T::Side side;
    // Added to the cell before the step.
    level::Cell changed;
    // Reaches the level only if the changed cell has a tile; on rock the list is dropped.
    std::vector<Piece> pieces;
    // Goes on a prop that stands on the changed cell in every case, so even the cases with
    // Blocks::nothing have a prop there.
    Blocks blocks;
    Stop stop;
};

// Some rows fix which answer wins when two apply. From (1, 0) towards +Z the cell ahead is rock,
// yet a wall on the leaving cell gives Wall; a prop on that rock blocking the crossed side still
// gives Rock, not Gate.
const StepCase stepCases[] = {
    {"OpenEdge", {0, 0}, T::sidePlusX, {0, 0}, {}, Blocks::nothing, Stop::Open},
    {"WallOnTheLeavingCell", {0, 0}, T::sidePlusX, {0, 0}, {Piece::wallPlusX}, Blocks::nothing, Stop::Wall},
    {"WallOnlyOnTheArrivingCell", {0, 0}, T::sidePlusX, {1, 0}, {Piece::wallMinusX}, Blocks::nothing, Stop::Wall},
    {"WallOnlyOnTheArrivingCellGoingBack", {1, 0}, T::sideMinusX, {0, 0}, {Piece::wallPlusX}, Blocks::nothing,
     Stop::Wall},
    {"WallsOnTheOtherSides", {0, 0}, T::sidePlusZ, {0, 1}, {Piece::wallPlusZ, Piece::wallMinusX, Piece::wallPlusX},
     Blocks::nothing, Stop::Open},
    {"FloorAndCeilingStopNothing", {0, 0}, T::sidePlusZ, {0, 1}, {Piece::floor, Piece::ceiling}, Blocks::nothing,
     Stop::Open},
    {"Rock", {1, 0}, T::sidePlusZ, {0, 0}, {}, Blocks::nothing, Stop::Rock},
    {"AWallBeforeRockIsTheWall", {1, 0}, T::sidePlusZ, {1, 0}, {Piece::wallPlusZ}, Blocks::nothing, Stop::Wall},
    {"LeavingRock", {1, 1}, T::sideMinusZ, {0, 0}, {}, Blocks::nothing, Stop::Open},
    {"RockToRock", {5, 5}, T::sidePlusX, {0, 0}, {}, Blocks::nothing, Stop::Rock},
    {"GateOnTheLeavingCell", {0, 0}, T::sidePlusZ, {0, 0}, {}, Blocks::sidePlusZ, Stop::Gate},
    {"GateOnlyOnTheArrivingCell", {0, 0}, T::sidePlusZ, {0, 1}, {}, Blocks::sideMinusZ, Stop::Gate},
    {"GateOnAnotherSide", {0, 0}, T::sidePlusZ, {0, 0}, {}, Blocks::sidePlusX, Stop::Open},
    {"AWallBehindAGateIsTheWall", {0, 0}, T::sidePlusZ, {0, 1}, {Piece::wallMinusZ}, Blocks::sidePlusZ, Stop::Wall},
    {"FilledArrivingCell", {0, 0}, T::sidePlusX, {1, 0}, {}, Blocks::tile, Stop::Filled},
    {"FilledLeavingCellLetsItsOccupantOut", {0, 0}, T::sidePlusX, {0, 0}, {}, Blocks::tile, Stop::Open},
    // A prop off the tiles is the check's mistake; it makes no tile of its cell.
    {"APropOnRockStaysRock", {1, 0}, T::sidePlusZ, {1, 1}, {}, Blocks::sideMinusZ, Stop::Rock},
};

// A tile without pieces, so it has no walls until a test adds them.
level::TileEntry tile(int32_t column, int32_t row)
{
    level::TileEntry entry;
    entry.cell = {column, row};
    return entry;
}

class StepRuleTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepRuleTest, AsksBothCellsOfTheEdgeForWallsAndGatesAndTheOneAheadForRockAndProps)
{
    const StepCase& c = GetParam();
    level::LevelDescription level;
    // Leaving (1, 1) out is what makes it rock.
    level.tiles = {tile(0, 0), tile(1, 0), tile(0, 1)};
    for (level::TileEntry& entry : level.tiles) {
        if (entry.cell == c.changed)
            entry.pieces = c.pieces;
    }
    level::PropEntry prop;
    prop.cell = c.changed;
    prop.blocks = c.blocks;
    level.props = {prop};

    // The rule is built only after the tiles and the prop are in place, since it takes the level
    // as its input.
    EXPECT_EQ(game::StepRule(level).step(c.from, c.side), c.stop);
}

INSTANTIATE_TEST_SUITE_P(Edges, StepRuleTest, ::testing::ValuesIn(stepCases),
                         [](const ::testing::TestParamInfo<StepCase>& test) { return std::string(test.param.name); });

TEST(StepRule, TheFirstTileOnACellIsTheOneThatCounts)
{
    // Two entries share (1, 0), and only one has a wall towards (0, 0). Open in the first order
    // shows that the pieces of both are not merged.
    level::LevelDescription level;
    level::TileEntry walled = tile(1, 0);
    walled.pieces = {Piece::wallMinusX};
    level.tiles = {tile(0, 0), tile(1, 0), walled};
    EXPECT_EQ(game::StepRule(level).step({0, 0}, T::sidePlusX), Stop::Open);
    // Now the walled entry comes first, and a new rule over the same entries answers Wall, so
    // order alone decides.
    std::swap(level.tiles[1], level.tiles[2]);
    EXPECT_EQ(game::StepRule(level).step({0, 0}, T::sidePlusX), Stop::Wall);
}

}
