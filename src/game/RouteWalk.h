// Where a level's route takes the player, cell by cell, worked out from the commands alone, with what the step rule
// says of each step.
#pragma once

#include "game/StepRule.h"
#include "level/LevelDescription.h"

#include <cstdint>
#include <vector>

namespace game {

class RouteWalk {
public:
    struct Step {
        // From 0, the command of the route that made the step.
        int32_t command = 0;
        level::Cell from;
        level::Cell to;
        // What would stop the step; the route's open walk takes it all the same.
        StepRule::Stop stop = StepRule::Open;
        // No tile lies on the cell it ends on.
        bool offTheTiles = false;
    };

    // Every command of the route runs in its turn: a message only delays the ones after it until it is dismissed.
    explicit RouteWalk(const level::LevelDescription& level);

    // The start, then the cell of each step in its order.
    std::vector<level::Cell> cells;
    std::vector<Step> steps;
    // The facing, in degrees, after the last command; 0 looks along +Z.
    int32_t facing = 0;

    // The cell one step along a facing, in degrees: 0 looks along +Z, a quarter turn right along -X.
    static level::Cell ahead(int32_t facing);
};

}
