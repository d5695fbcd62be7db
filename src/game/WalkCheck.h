// The level's warnings of the walk, which the level check is handed: a tile the start cannot reach, and a route that
// walks into a wall.
#pragma once

#include "level/LevelDescription.h"

#include <string>
#include <vector>

namespace game {

class WalkCheck {
public:
    // Appends one line for each unreachable tile and one for the route's first step into a wall, as the check's
    // warnings are written; a level without a tile at its start gets none.
    static void warn(const level::LevelDescription& level, std::vector<std::string>& warnings);
};

}
