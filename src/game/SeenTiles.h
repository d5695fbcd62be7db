// The tiles the player has seen on this walk: the one underfoot and those in plain view along the four ways from it.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace game {

class Tile;

class SeenTiles {
public:
    // Sees the tile and, along each of its four sides, every tile in a straight line up to the first wall or gap;
    // first leads to all tiles through their links. The tiles newly seen are appended to the list in that order.
    void lookFrom(const Tile& tile, Tile* first);
    bool hasSeen(int32_t column, int32_t row) const;
    // In the order they were first seen.
    const std::vector<const Tile*>& tiles() const { return seen; }

private:
    void see(const Tile& tile);

    std::vector<const Tile*> seen;
    std::set<std::pair<int32_t, int32_t>> places;
};

}
