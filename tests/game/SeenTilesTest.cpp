// What the player sees from a tile: straight along the four ways, stopped by walls on either tile and by gaps.
#include "game/SeenTiles.h"

#include "game/Tile.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using game::Tile;
using Cell = std::pair<int32_t, int32_t>;

struct Wall {
    int32_t column, row;
    uint8_t sides;
};

// A level drawn as rows of text, row 0 first: '.' is a tile, anything else a gap. Linked as the dungeon links its
// tiles: next through every tile in order, nextRow from the first tile of each row to that of the next.
class Level {
public:
    Level(const std::vector<std::string>& rows, const std::vector<Wall>& walls)
    {
        Tile* rowStart = nullptr;
        for (size_t row = 0; row < rows.size(); ++row) {
            Tile* firstOfRow = nullptr;
            for (size_t column = 0; column < rows[row].size(); ++column) {
                if (rows[row][column] != '.')
                    continue;
                tiles.push_back(std::make_unique<Tile>(static_cast<int32_t>(column), static_cast<int32_t>(row)));
                Tile* tile = tiles.back().get();
                if (tiles.size() > 1)
                    tiles[tiles.size() - 2]->next = tile;
                if (!firstOfRow) {
                    firstOfRow = tile;
                    if (rowStart)
                        rowStart->nextRow = tile;
                    rowStart = tile;
                }
            }
        }
        for (const Wall& wall : walls)
            at(wall.column, wall.row)->walls |= wall.sides;
    }

    Tile* first() const { return tiles.front().get(); }
    Tile* at(int32_t column, int32_t row) const
    {
        for (const auto& tile : tiles)
            if (tile->column == column && tile->row == row)
                return tile.get();
        return nullptr;
    }

private:
    std::vector<std::unique_ptr<Tile>> tiles;
};

std::set<Cell> seenCells(const game::SeenTiles& seen)
{
    std::set<Cell> cells;
    for (const game::Tile* tile : seen.tiles())
        cells.insert({tile->column, tile->row});
    return cells;
}

struct SightCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<Wall> walls;
    Cell from;
    std::set<Cell> seen;
};

const SightCase sightCases[] = {
    // An open cross: the whole of both arms, none of the corners.
    {"OpenCross", {"...", "...", "..."}, {}, {1, 1}, {{1, 0}, {1, 1}, {1, 2}, {0, 1}, {2, 1}}},
    // A wall on the tile itself ends that way at once.
    {"OwnWall", {"...."}, {{1, 0, Tile::sidePlusX}}, {1, 0}, {{0, 0}, {1, 0}}},
    // A wall only on the far tile of the pair hides that tile too: levels need not wall both.
    {"FarWallOnly", {"...."}, {{3, 0, Tile::sideMinusX}}, {0, 0}, {{0, 0}, {1, 0}, {2, 0}}},
    // A wall further on lets the near tiles show and the rest not.
    {"WallFurtherOn", {"....."}, {{2, 0, Tile::sidePlusX}}, {0, 0}, {{0, 0}, {1, 0}, {2, 0}}},
    // A gap ends the view; the tile beyond it is not seen, though the row goes on.
    {"Gap", {"..x.."}, {}, {0, 0}, {{0, 0}, {1, 0}}},
    // A missing row between two tiles is a gap along the other way.
    {"MissingRow", {".", "x", "."}, {}, {0, 0}, {{0, 0}}},
    // Walls on every side: only the tile underfoot.
    {"Closed",
     {"...", "...", "..."},
     {{1, 1, Tile::sidePlusX | Tile::sideMinusX | Tile::sidePlusZ | Tile::sideMinusZ}},
     {1, 1},
     {{1, 1}}},
    // A row that starts to the right of the way looked along is still found where it has tiles.
    {"RaggedRows", {"x..", "...", "x.."}, {}, {1, 1}, {{1, 0}, {1, 1}, {1, 2}, {0, 1}, {2, 1}}},
};

class SeenTilesSight : public testing::TestWithParam<SightCase> {};

}

TEST_P(SeenTilesSight, SeesAlongTheFourWaysUpToWallsAndGaps)
{
    const SightCase& c = GetParam();
    const Level level(c.rows, c.walls);
    game::SeenTiles seen;
    seen.lookFrom(*level.at(c.from.first, c.from.second), level.first());
    EXPECT_EQ(seenCells(seen), c.seen);
    for (int32_t row = -1; row <= static_cast<int32_t>(c.rows.size()); ++row)
        for (int32_t column = -1; column <= 5; ++column)
            EXPECT_EQ(seen.hasSeen(column, row), c.seen.count({column, row}) > 0) << column << ", " << row;
}

INSTANTIATE_TEST_SUITE_P(Levels, SeenTilesSight, testing::ValuesIn(sightCases),
                         [](const testing::TestParamInfo<SightCase>& test) { return std::string(test.param.name); });

TEST(SeenTiles, KeepsEachTileOnceInTheOrderFirstSeen)
{
    const Level level({"....", "x..x"}, {{1, 0, Tile::sideMinusX}});
    game::SeenTiles seen;
    seen.lookFrom(*level.at(1, 0), level.first());
    const std::vector<const game::Tile*> first = seen.tiles();
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0], level.at(1, 0));
    // Looking again from the same tile, and from a tile that sees only known ones, adds nothing.
    seen.lookFrom(*level.at(1, 0), level.first());
    seen.lookFrom(*level.at(2, 0), level.first());
    EXPECT_EQ(seen.tiles().size(), 5u);
    EXPECT_EQ(seen.tiles().back(), level.at(2, 1));
    EXPECT_TRUE(std::equal(first.begin(), first.end(), seen.tiles().begin()));
}
