// The route's walk from the commands alone: each move goes where the camera's own move would, turns only turn.
#include "game/Camera.h"
#include "game/RouteWalk.h"
#include "level/Command.h"
#include "level/LevelCheck.h"

#include <gtest/gtest.h>

namespace {

level::LevelDescription startingAt(level::Cell cell, int32_t facing)
{
    level::LevelDescription level;
    level.start.present = true;
    level.start.cell = cell;
    level.start.facing = facing;
    return level;
}

}

TEST(RouteWalk, EachMoveGoesWhereTheCameraWouldFromEachFacing)
{
    // The camera's own step, as the player makes it: a step is a move back by minus the spacing, a side step left
    // a move left by it.
    struct Move {
        int32_t code;
        float back;
        float left;
    };
    const Move moves[] = {{level::Command::Forward, -3.0f, 0.0f},
                          {level::Command::Back, 3.0f, 0.0f},
                          {level::Command::Left, 0.0f, 3.0f},
                          {level::Command::Right, 0.0f, -3.0f}};
    for (const int32_t facing : {0, 90, 180, 270, -90, 450}) {
        for (const Move& move : moves) {
            Camera camera;
            camera.position = glm::vec3(6.0f, 1.2f, 6.0f);
            camera.rotation.y = static_cast<float>(facing);
            camera.move(move.back, move.left);
            level::LevelDescription level = startingAt({2, 2}, facing);
            level.route.present = true;
            level.route.commands = {move.code};
            const game::RouteWalk walk(level);
            ASSERT_EQ(walk.steps.size(), 1u);
            EXPECT_EQ(walk.steps[0].to, level::LevelCheck::cellOf(camera.position))
                << "command " << move.code << " facing " << facing << " went to "
                << level::LevelCheck::cellText(walk.steps[0].to);
        }
    }
}

TEST(RouteWalk, TurnsChangeTheFacingAndOtherCommandsMakeNoStep)
{
    level::LevelDescription level = startingAt({0, 0}, 0);
    level.route.present = true;
    level.route.commands = {level::Command::Dismiss, level::Command::Wait, level::Command::Cast,
                            level::Command::EndLight, 42, -1, level::Command::TurnLeft, level::Command::Forward,
                            level::Command::TurnRight, level::Command::TurnRight, level::Command::Forward};
    const game::RouteWalk walk(level);
    ASSERT_EQ(walk.steps.size(), 2u);
    // A turn left from +Z looks along +X, two turns right from there along -X.
    EXPECT_EQ(walk.steps[0].to, (level::Cell{1, 0}));
    EXPECT_EQ(walk.steps[0].command, 7);
    EXPECT_EQ(walk.steps[1].to, (level::Cell{0, 0}));
    EXPECT_EQ(walk.facing, 90);
    EXPECT_EQ(walk.cells.size(), 3u);
}
