// The route's steps, as the player makes them: the turns change the facing, each move goes one cell.
#include "game/RouteWalk.h"

#include "level/Command.h"

namespace game {

// As the camera turns: its yaw looks along (-sin, cos) in x and z.
level::Cell RouteWalk::ahead(int32_t facing)
{
    switch (((facing % 360) + 360) % 360) {
    case 0:
        return {0, 1};
    case 90:
        return {-1, 0};
    case 180:
        return {0, -1};
    default:
        return {1, 0};
    }
}

RouteWalk::RouteWalk(const level::LevelDescription& level)
{
    level::Cell here = level.start.cell;
    facing = level.start.facing;
    cells.push_back(here);
    if (!level.route.present)
        return;
    const StepRule rule(level);
    for (size_t i = 0; i < level.route.commands.size(); ++i) {
        level::Cell move;
        const level::Cell forward = ahead(facing);
        // Strafing left goes where a quarter turn left would look.
        const level::Cell left = ahead(facing - 90);
        switch (level.route.commands[i]) {
        case level::Command::Forward:
            move = forward;
            break;
        case level::Command::Back:
            move = {-forward.column, -forward.row};
            break;
        case level::Command::Left:
            move = left;
            break;
        case level::Command::Right:
            move = {-left.column, -left.row};
            break;
        case level::Command::TurnLeft:
            facing -= 90;
            continue;
        case level::Command::TurnRight:
            facing += 90;
            continue;
        default:
            continue;
        }
        Step step;
        step.command = static_cast<int32_t>(i);
        step.from = here;
        step.to = {here.column + move.column, here.row + move.row};
        step.stop = rule.step(step.from, StepRule::sideToward(move.column, move.row));
        step.offTheTiles = !rule.hasTile(step.to);
        steps.push_back(step);
        here = step.to;
        cells.push_back(here);
    }
}

}
