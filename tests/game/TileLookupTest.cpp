// The cell lookup through the tiles' links, on small hand-linked grids with gaps.
#include "game/Dungeon.h"

#include <gtest/gtest.h>

namespace {

// Rows 0, 1 and 3 exist; row 2 does not. nextRow is set on every tile of a row except (4, 1).
class TileLookupTest : public ::testing::Test {
protected:
    TileLookupTest()
    {
        const int32_t cells[][2] = {{0, 0}, {2, 0}, {1, 1}, {4, 1}, {0, 3}, {5, 3}};
        for (const auto& cell : cells)
            tiles.push_back(std::make_unique<game::Tile>(cell[0], cell[1]));
        for (size_t i = 0; i + 1 < tiles.size(); ++i)
            tiles[i]->next = tiles[i + 1].get();
        tiles[0]->nextRow = tiles[2].get();
        tiles[1]->nextRow = tiles[2].get();
        tiles[2]->nextRow = tiles[4].get();
    }

    game::Tile* tile(size_t index) { return tiles[index].get(); }

    std::vector<std::unique_ptr<game::Tile>> tiles;
};

struct LookupCase {
    int32_t column, row;
    int expectedIndex;  // -1: no tile
};

}

TEST_F(TileLookupTest, FindsExistingCellsAndNothingElse)
{
    const LookupCase cases[] = {
        {0, 0, 0}, {2, 0, 1}, {1, 1, 2}, {4, 1, 3}, {0, 3, 4}, {5, 3, 5},
        // Holes inside a row, a missing row, beyond the last tile, before the first.
        {1, 0, -1}, {3, 1, -1}, {0, 2, -1}, {3, 3, -1}, {6, 3, -1}, {0, 4, -1}, {-1, 0, -1}, {0, -1, -1},
        // Along next past the end of row 0 lands in row 1, which is not the row asked for.
        {3, 0, -1},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.column << ", " << c.row << ")");
        game::Tile* expected = c.expectedIndex < 0 ? nullptr : tile(static_cast<size_t>(c.expectedIndex));
        EXPECT_EQ(game::findTile(tile(0), c.column, c.row), expected);
    }
}

TEST_F(TileLookupTest, OnlyTheFirstTileOfARowIsLeftAlongNextRow)
{
    // The lookup never follows nextRow from (4, 1), so its missing link changes nothing.
    EXPECT_EQ(game::findTile(tile(0), 5, 3), tile(5));
    // A missing nextRow on the first tile of a row hides every later row.
    tile(2)->nextRow = nullptr;
    EXPECT_EQ(game::findTile(tile(0), 0, 3), nullptr);
    EXPECT_EQ(game::findTile(tile(0), 4, 1), tile(3));
}

TEST_F(TileLookupTest, NoFirstTileFindsNothing)
{
    EXPECT_EQ(game::findTile(nullptr, 0, 0), nullptr);
}
