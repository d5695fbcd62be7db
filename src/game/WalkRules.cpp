// Which moves the level's tiles refuse, read from the walls, gates and props the tiles were given.
#include "game/WalkRules.h"

#include "game/Dungeon.h"
#include "game/Tile.h"

#include <cstdlib>

namespace game {

namespace {

const char* const kindNames[] = {"open", "walls"};
const char* const motionNames[] = {"linear", "eased"};

// Where the word stands among the names; -1 when it is none of them.
template <size_t count>
int indexOf(const char* const (&names)[count], const std::string& word)
{
    for (size_t i = 0; i < count; ++i) {
        if (word == names[i])
            return static_cast<int>(i);
    }
    return -1;
}

// The side of a cell that leads to its neighbour one column or one row away.
Tile::Side sideTowards(int32_t dColumn, int32_t dRow)
{
    if (dColumn != 0)
        return dColumn > 0 ? Tile::sidePlusX : Tile::sideMinusX;
    return dRow > 0 ? Tile::sidePlusZ : Tile::sideMinusZ;
}

Tile::Side opposite(Tile::Side side)
{
    switch (side) {
    case Tile::sidePlusX: return Tile::sideMinusX;
    case Tile::sideMinusX: return Tile::sidePlusX;
    case Tile::sidePlusZ: return Tile::sideMinusZ;
    default: return Tile::sidePlusZ;
    }
}

bool closed(const Tile* tile, Tile::Side side)
{
    return ((tile->walls | tile->gates) & side) != 0;
}

}

bool WalkRules::allows(Tile* first, int32_t column, int32_t row, int32_t toColumn, int32_t toRow) const
{
    if (!solid())
        return true;
    const int32_t dColumn = toColumn - column;
    const int32_t dRow = toRow - row;
    if (std::abs(dColumn) + std::abs(dRow) != 1)
        return false;
    const Tile* to = findTile(first, toColumn, toRow);
    if (to == nullptr || to->filled)
        return false;
    const Tile::Side side = sideTowards(dColumn, dRow);
    const Tile* from = findTile(first, column, row);
    // A wall may stand on either cell's side of the edge, so both are asked.
    return (from == nullptr || !closed(from, side)) && !closed(to, opposite(side));
}

const char* WalkRules::name() const
{
    return kindNames[kind];
}

bool WalkRules::fromName(const std::string& word, WalkRules& rules)
{
    const int k = indexOf(kindNames, word);
    if (k < 0)
        return false;
    rules.kind = static_cast<Kind>(k);
    return true;
}

const char* WalkRules::motionName() const
{
    return motionNames[motion];
}

bool WalkRules::fromMotionName(const std::string& word, WalkRules& rules)
{
    const int m = indexOf(motionNames, word);
    if (m < 0)
        return false;
    rules.motion = static_cast<Motion>(m);
    return true;
}

}
