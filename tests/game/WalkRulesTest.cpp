// Moves against the real level under the free walk's rules: into each kind of wall side, the portcullis, the statue,
// off the map and along open sides, made by a real player on the tiles the level builds.
#include "BuiltLevel.h"
#include "game/Camera.h"
#include "game/Player.h"

#include <gtest/gtest.h>

namespace {

// Puts a real player on a cell of the built level, queues one command and checks where the player
// and camera end up. Each case names the rules, the starting cell, the yaw and the command, and
// then the cell expected afterwards. The test runs enough frames for the move to finish, then
// compares the cell, the camera position, the count of refused moves and the emptied queue. The
// Open cases at the end show moves that pass where the Walls rules refuse them.
struct MoveCase {
    const char* name;
    game::WalkRules::Kind rules;
    int32_t column, row;
    // Degrees of yaw: 0 looks along +Z, 90 along -X, 180 along -Z, 270 along +X.
    float yaw;
    level::Command command;
    // When false, the end cell must repeat the starting cell and one refused move is counted.
    bool taken;
    int32_t endColumn, endRow;
};

using C = level::Command;
const game::WalkRules::Kind walls = game::WalkRules::Walls;

// Directions turn with the yaw: at 0, Forward adds a row and Left adds a column; at 90, Back adds
// a column, which takes (3, 4) to (4, 4).
const MoveCase moves[] = {
    {"StrafeThroughTheWallIntoNoTile", walls, 0, 1, 0.0f, C::Left, false, 0, 1},
    {"StrafeIntoTheOtherWall", walls, 0, 1, 0.0f, C::Right, false, 0, 1},
    {"ForwardAlongTheCorridor", walls, 0, 1, 0.0f, C::Forward, true, 0, 2},
    {"BackToTheStart", walls, 0, 1, 0.0f, C::Back, true, 0, 0},
    {"BackOffTheMapThroughAWall", walls, 0, 0, 0.0f, C::Back, false, 0, 0},
    {"ForwardIntoTheClosedPortcullis", walls, 1, 4, 0.0f, C::Forward, false, 1, 4},
    {"BackIntoThePortcullisFromTheTreasury", walls, 1, 5, 0.0f, C::Back, false, 1, 5},
    {"FacingThePortcullisFromTheTreasury", walls, 1, 5, 180.0f, C::Forward, false, 1, 5},
    {"SidewaysOntoThePortcullisTile", walls, 0, 4, 270.0f, C::Forward, true, 1, 4},
    {"StrafeAlongThePortcullis", walls, 1, 4, 0.0f, C::Left, true, 2, 4},
    {"IntoTheStatueFromMinusZ", walls, 7, 7, 0.0f, C::Forward, false, 7, 7},
    {"IntoTheStatueFromMinusX", walls, 6, 8, 270.0f, C::Forward, false, 6, 8},
    {"IntoTheStatueFromPlusX", walls, 8, 8, 90.0f, C::Forward, false, 8, 8},
    {"IntoTheStatueBackwards", walls, 7, 9, 0.0f, C::Back, false, 7, 9},
    {"OffTheMapAtTheCorridorsEnd", walls, 8, 4, 270.0f, C::Forward, false, 8, 4},
    {"AroundTheCornerTowardsTheDragon", walls, 7, 4, 0.0f, C::Forward, true, 7, 5},
    {"BackwardsAlongTheLongCorridor", walls, 3, 4, 90.0f, C::Back, true, 4, 4},
    {"ForwardIntoTheNeighbourAcrossAnOpenSide", walls, 2, 1, 270.0f, C::Forward, true, 3, 1},
    {"ForwardIntoAWallWithNoTileBehind", walls, 2, 1, 0.0f, C::Forward, false, 2, 1},
    {"TheRouteWalksThroughThePortcullisAsBefore", game::WalkRules::Open, 1, 4, 0.0f, C::Forward, true, 1, 5},
    {"TheRouteStrafesIntoTheVoidAsBefore", game::WalkRules::Open, 0, 1, 0.0f, C::Left, true, 1, 1},
};

// Each case gets a fresh player on the real level.
class WalkRulesTest : public BuiltLevel, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(WalkRulesTest, AMoveIsTakenOnlyWhereTheLevelLetsItPass)
{
    const MoveCase& c = GetParam();
    Camera camera;
    game::Player player(&camera, dungeon, game::Tile::spacing);
    player.rules = game::WalkRules(c.rules);
    player.column = c.column;
    player.row = c.row;
    // The player's cell and the camera's position are set separately and must agree: cell (7, 5)
    // is x 21, z 15.
    camera.position = glm::vec3(3.0f * c.column, 1.2f, 3.0f * c.row);
    camera.rotation.y = c.yaw;

    player.queueCommand(c.command);
    // Forty frames of 0.05 make 2 seconds. Frames left over after the move must not change
    // anything.
    for (int frame = 0; frame < 40; ++frame) {
        player.processQueue();
        player.update(0.05f);
    }

    EXPECT_EQ(player.column, c.endColumn);
    EXPECT_EQ(player.row, c.endRow);
    // A taken move must land on the cell's centre and a refused one must leave no drift; where the
    // expected value is 0, this comparison accepts practically nothing else.
    EXPECT_FLOAT_EQ(camera.position.x, 3.0f * c.endColumn);
    EXPECT_FLOAT_EQ(camera.position.z, 3.0f * c.endRow);
    EXPECT_EQ(player.refusedMoves, c.taken ? 0u : 1u);
    // A refused command must leave the queue as well, or it would be tried again on later frames.
    EXPECT_TRUE(player.commandQueue.empty());
}

INSTANTIATE_TEST_SUITE_P(RealLevel, WalkRulesTest, ::testing::ValuesIn(moves),
                         [](const ::testing::TestParamInfo<MoveCase>& test) { return std::string(test.param.name); });

}
