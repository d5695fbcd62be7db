// Looking along the corridors from the player's tile.
#include "game/SeenTiles.h"

#include "game/Dungeon.h"
#include "game/Tile.h"

namespace game {

namespace {

// A side of a tile, the step it leads to, and the side of the next tile that faces back.
struct Way {
    uint8_t side;
    int32_t columnStep;
    int32_t rowStep;
    uint8_t facingSide;
};

const Way ways[4] = {
    {Tile::sidePlusX, 1, 0, Tile::sideMinusX},
    {Tile::sideMinusX, -1, 0, Tile::sidePlusX},
    {Tile::sidePlusZ, 0, 1, Tile::sideMinusZ},
    {Tile::sideMinusZ, 0, -1, Tile::sidePlusZ},
};

}

void SeenTiles::lookFrom(const Tile& tile, Tile* first)
{
    see(tile);
    for (const Way& way : ways) {
        const Tile* from = &tile;
        // A wall on either tile of a pair hides the one beyond; a level need not put both.
        while (!(from->walls & way.side)) {
            const Tile* next = findTile(first, from->column + way.columnStep, from->row + way.rowStep);
            if (next == nullptr || (next->walls & way.facingSide))
                break;
            see(*next);
            from = next;
        }
    }
}

bool SeenTiles::hasSeen(int32_t column, int32_t row) const
{
    return places.count({column, row}) > 0;
}

void SeenTiles::see(const Tile& tile)
{
    if (places.insert({tile.column, tile.row}).second)
        seen.push_back(&tile);
}

}
