// The route's steps, as the player makes them: the turns change the facing, each move goes one cell.
#include "RouteWalk.h"

#include "game/Player.h"

#include <algorithm>

// As the camera turns: its yaw looks along (-sin, cos) in x and z.
level::Cell RouteWalk::ahead(int32_t facing)
{
    // The remainder keeps the sign, so a full turn is added and taken off again: -90 becomes 270
    // and 450 becomes 90. The default serves 270 and any facing that is no quarter turn.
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

// Searches in the file's order, so the first of two tiles on one cell is found. The pointer goes
// into level.tiles and holds only while that vector is unchanged.
const level::TileEntry* RouteWalk::tileAt(const level::LevelDescription& level, const level::Cell& cell)
{
    const auto found = std::find_if(level.tiles.begin(), level.tiles.end(),
                                    [&cell](const level::TileEntry& tile) { return tile.cell == cell; });
    return found == level.tiles.end() ? nullptr : &*found;
}

// Expects a step along one axis; the column decides if both are set.
bool RouteWalk::hasWallToward(const level::TileEntry& tile, int32_t columnStep, int32_t rowStep)
{
    const level::Piece side = columnStep > 0   ? level::Piece::wallPlusX
                              : columnStep < 0 ? level::Piece::wallMinusX
                              : rowStep > 0    ? level::Piece::wallPlusZ
                                               : level::Piece::wallMinusZ;
    return std::find(tile.pieces.begin(), tile.pieces.end(), side) != tile.pieces.end();
}

// Cells gets the start even without a route, and then one entry with each step, so it stays one
// longer than steps.
RouteWalk::RouteWalk(const level::LevelDescription& level)
{
    level::Cell here = level.start.cell;
    facing = level.start.facing;
    cells.push_back(here);
    if (!level.route.present)
        return;
    for (size_t i = 0; i < level.route.commands.size(); ++i) {
        level::Cell move;
        // Worked out anew for each command, as turns change the facing. At facing 0 forward is (0,
        // 1) and left is (1, 0).
        const level::Cell forward = ahead(facing);
        // Strafing left goes where a quarter turn left would look.
        const level::Cell left = ahead(facing - 90);
        switch (level.route.commands[i]) {
        case game::Player::Forward:
            move = forward;
            break;
        case game::Player::Backward:
            move = {-forward.column, -forward.row};
            break;
        case game::Player::StrafeLeft:
            move = left;
            break;
        case game::Player::StrafeRight:
            move = {-left.column, -left.row};
            break;
        case game::Player::TurnLeft:
            facing -= 90;
            continue;
        case game::Player::TurnRight:
            facing += 90;
            continue;
        default:
            continue;
        }
        Step step;
        // Turns and other codes make no step, so these numbers can skip: forward, turn, forward
        // gives 0 and 2.
        step.command = static_cast<int32_t>(i);
        step.from = here;
        step.to = {here.column + move.column, here.row + move.row};
        const level::TileEntry* from = tileAt(level, step.from);
        const level::TileEntry* to = tileAt(level, step.to);
        // Either tile may hold the wall, so the far one is asked in the opposite direction. Going
        // +X, that is wallPlusX on the tile left or wallMinusX on the one entered.
        step.throughWall = (from != nullptr && hasWallToward(*from, move.column, move.row)) ||
                           (to != nullptr && hasWallToward(*to, -move.column, -move.row));
        step.offTheTiles = to == nullptr;
        steps.push_back(step);
        // Moves on even through a wall or off the tiles, so later steps start where the player
        // would be.
        here = step.to;
        cells.push_back(here);
    }
}
