// Both warnings ask the step rule, the free walk's own, and count the level's walls and rock as what stops a step.
#include "game/WalkCheck.h"

#include "game/RouteWalk.h"
#include "game/StepRule.h"
#include "level/Command.h"
#include "level/LevelCheck.h"

#include <deque>
#include <set>
#include <utility>

namespace game {

namespace {

using CellKey = std::pair<int32_t, int32_t>;

// The route's walk passes gates and props, and a free walk may still reach what only they close off.
bool walledOff(StepRule::Stop stop)
{
    return stop == StepRule::Wall || stop == StepRule::Rock;
}

void warnUnreachable(const level::LevelDescription& level, const StepRule& rule, std::vector<std::string>& warnings)
{
    const level::Cell start = level.start.cell;
    std::set<CellKey> reached{{start.column, start.row}};
    std::deque<level::Cell> queue{start};
    while (!queue.empty()) {
        const level::Cell cell = queue.front();
        queue.pop_front();
        for (const Tile::Side side : {Tile::sidePlusZ, Tile::sideMinusX, Tile::sideMinusZ, Tile::sidePlusX}) {
            if (walledOff(rule.step(cell, side)))
                continue;
            const level::Cell next = StepRule::beyond(cell, side);
            if (reached.insert({next.column, next.row}).second)
                queue.push_back(next);
        }
    }
    // A second tile on a cell is the check's mistake, not another tile to reach.
    std::set<CellKey> named;
    for (const level::TileEntry& tile : level.tiles) {
        const CellKey key{tile.cell.column, tile.cell.row};
        if (reached.count(key) == 0 && named.insert(key).second)
            warnings.push_back(level::LevelCheck::warning(
                level.file, tile.line, "tile " + level::LevelCheck::cellText(tile.cell),
                "cannot be reached from the start at " + level::LevelCheck::cellText(start) +
                    "; open a wall toward it or remove it"));
    }
}

void warnRouteIntoWalls(const level::LevelDescription& level, std::vector<std::string>& warnings)
{
    const RouteWalk walk(level);
    for (const RouteWalk::Step& step : walk.steps) {
        if (!walledOff(step.stop))
            continue;
        const auto command = static_cast<level::Command>(level.route.commands[static_cast<size_t>(step.command)]);
        warnings.push_back(level::LevelCheck::warning(
            level.file, level.route.line, "route",
            "command " + std::to_string(step.command + 1) + " (" + level::commandName(command) + ") at " +
                level::LevelCheck::cellText(step.from) + " walks into a wall; change the route there"));
        return;
    }
}

}

void WalkCheck::warn(const level::LevelDescription& level, std::vector<std::string>& warnings)
{
    const StepRule rule(level);
    if (!level.start.present || !rule.hasTile(level.start.cell))
        return;
    warnUnreachable(level, rule, warnings);
    warnRouteIntoWalls(level, warnings);
}

}
