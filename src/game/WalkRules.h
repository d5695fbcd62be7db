// The rules a walk is played under: whether the level's walls stop the player, and with them the free walk's keys
// and messages.
#pragma once

#include <cstdint>
#include <string>

namespace game {

class Tile;

class WalkRules {
public:
    // Open is the route's walk, where nothing is solid; Walls is the free walk, where the level's tiles stop moves.
    enum Kind : uint8_t {
        Open,
        Walls,
    };

    // How a step or turn carries the eye: Linear at an even speed, as the route and the walks recorded before eased
    // steps move; Eased gathering speed and slowing to a stop, as the free walk moves now.
    enum Motion : uint8_t {
        Linear,
        Eased,
    };

    WalkRules() = default;
    explicit WalkRules(Kind rulesKind, Motion rulesMotion = Linear) : kind(rulesKind), motion(rulesMotion) {}

    // The free walk's rules come as one: walls stop moves, keys pressed during a move wait for it, and a message once
    // read does not come back.
    bool solid() const { return kind == Walls; }
    bool keysWait() const { return kind == Walls; }
    bool messagesOnce() const { return kind == Walls; }
    bool eased() const { return motion == Eased; }

    // Whether a move from the cell at (column, row) to the cell at (toColumn, toRow) passes. Under solid rules only
    // a move onto one of the four neighbours that the step rule finds open passes.
    bool allows(Tile* first, int32_t column, int32_t row, int32_t toColumn, int32_t toRow) const;

    // The word a recording names the rules by.
    const char* name() const;
    // False when the word names no rules.
    static bool fromName(const std::string& word, WalkRules& rules);
    // The word a recording names the motion by, and back; false when the word names no motion.
    const char* motionName() const;
    static bool fromMotionName(const std::string& word, WalkRules& rules);

    Kind kind = Open;
    Motion motion = Linear;
};

}
