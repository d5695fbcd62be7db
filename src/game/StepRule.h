// Whether one step from a cell toward one of its sides is open, and what stops it when not: the one rule that the
// free walk, the level's walk warnings and level-info's plan all ask.
#pragma once

#include "game/Tile.h"
#include "level/LevelDescription.h"

#include <cstdint>
#include <map>
#include <utility>

namespace game {

class StepRule {
public:
    // What stops a step, Open for nothing. Walls and rock are the level's own; gates and filled tiles come from props.
    enum Stop : uint8_t {
        Open,
        Wall,
        Rock,
        Gate,
        Filled,
    };

    // Over a level's description: the first tile on each cell, its wall pieces, and the props that block.
    explicit StepRule(const level::LevelDescription& level);

    // A step from the cell toward the side: walls on either cell's side of their edge come first, then rock, then
    // gates on either side, then a prop filling the cell ahead.
    Stop step(const level::Cell& from, Tile::Side side) const;
    // Whether a tile lies on the cell.
    bool hasTile(const level::Cell& cell) const;

    // The same step on the dungeon's tiles, each found through their links as the player finds its own cell.
    static Stop step(Tile* firstTile, const level::Cell& from, Tile::Side side);

    // The side of a cell that leads to the neighbour one column or one row away.
    static Tile::Side sideToward(int32_t columnStep, int32_t rowStep);
    // The neighbour beyond the side.
    static level::Cell beyond(const level::Cell& cell, Tile::Side side);
    // The side of its tile that a prop closes as a gate, as a bit of Tile::gates; 0 when it closes none.
    static uint8_t gateOf(level::Blocks blocks);

private:
    // What a step asks of a cell: its walls and gates as bits of Tile::Side, and whether a prop fills it.
    struct Sides {
        uint8_t walls = 0;
        uint8_t gates = 0;
        bool filled = false;
    };

    // A step between two neighbours, either of which may be rock (null).
    static Stop between(const Sides* from, const Sides* to, Tile::Side side);
    const Sides* sidesAt(const level::Cell& cell) const;

    std::map<std::pair<int32_t, int32_t>, Sides> cells;
};

}
