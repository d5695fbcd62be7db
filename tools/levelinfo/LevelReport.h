// level-info's text: a level's tiles, props, lights, messages, start, route and warnings, one plain line each.
#pragma once

#include "level/LevelDescription.h"

#include <iosfwd>
#include <string>
#include <vector>

class LevelReport {
public:
    // The warnings are the lines the level's check gave; they come last, as they are.
    static void print(const level::LevelDescription& level, const std::vector<std::string>& warnings,
                      std::ostream& out);

    // "(3, 4)"
    static std::string cellName(const level::Cell& cell);
    static std::string pieceName(level::Piece piece);
    // What the lit shader reaches: nothing beyond twice a light's power, in metres.
    static float reach(float power) { return 2.0f * power; }
};
