// The walls between a sound and the ear on small grids: open rooms, walls, gates, rock, corners.
#include "app/TileOcclusion.h"

#include "game/Tile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A grid drawn in text, one character a cell: '.' open, '#' rock; walls stand between cells written with '|' across
// a row and '-' down a column, gates with ':' and '='. Rows of cells alternate with rows of the walls below them.
std::vector<std::unique_ptr<game::Tile>> grid(const std::vector<std::string>& lines)
{
    std::vector<std::unique_ptr<game::Tile>> tiles;
    for (size_t line = 0; line < lines.size(); line += 2) {
        const std::string& text = lines[line];
        for (size_t at = 0; at < text.size(); at += 2) {
            if (text[at] != '.')
                continue;
            auto tile = std::make_unique<game::Tile>(static_cast<int32_t>(at / 2), static_cast<int32_t>(line / 2));
            const char east = at + 1 < text.size() ? text[at + 1] : ' ';
            const char west = at > 0 ? text[at - 1] : ' ';
            const char south = line + 1 < lines.size() && at < lines[line + 1].size() ? lines[line + 1][at] : ' ';
            const char north = line > 0 && at < lines[line - 1].size() ? lines[line - 1][at] : ' ';
            tile->walls |= (east == '|' ? game::Tile::sidePlusX : 0) | (west == '|' ? game::Tile::sideMinusX : 0) |
                           (south == '-' ? game::Tile::sidePlusZ : 0) | (north == '-' ? game::Tile::sideMinusZ : 0);
            tile->gates |= (east == ':' ? game::Tile::sidePlusX : 0) | (south == '=' ? game::Tile::sidePlusZ : 0);
            tiles.push_back(std::move(tile));
        }
    }
    return tiles;
}

glm::vec3 cell(float column, float row)
{
    return glm::vec3(3.0f * column, 1.2f, 3.0f * row);
}

struct OcclusionCase {
    const char* name;
    std::vector<std::string> lines;
    glm::vec3 listener;
    glm::vec3 source;
    float walls;
};

const OcclusionCase cases[] = {
    {"OpenRoom", {". . .", "", ". . ."}, cell(0, 0), cell(2, 1), 0.0f},
    {"OneWall", {". .|. .", "", ". . . ."}, cell(0, 0), cell(3, 0), 0.5f},
    // Walled all the way down: the path is long and round, so the straight line's one wall counts.
    {"OneWallNoWayRound", {". .|. ."}, cell(0, 0), cell(3, 0), 1.0f},
    {"TwoWalls", {".|.|."}, cell(0, 0), cell(2, 0), 2.0f},
    {"Rock", {". # # ."}, cell(0, 0), cell(3, 0), 3.0f},
    {"Gate", {". .:. ."}, cell(0, 0), cell(3, 0), TileOcclusion::gateWalls},
    // An L of corridor round a block of rock: the line cuts the rock's corner, the sound comes round the bend.
    {"RoundACorner", {". . .", "", "# # .", "", "# # ."}, cell(0, 0), cell(2, 2), TileOcclusion::cornerWalls},
    {"RoundTwoCorners", {". . .", "", "# # .", "", ". . ."}, cell(0, 0), cell(0, 2), 2.0f * TileOcclusion::cornerWalls},
    // Off the grid is rock; a point off it reaches nothing but across the stone.
    {"OffTheGrid", {". ."}, cell(0, 0), cell(0, 3), 3.0f},
};

class Occlusion : public testing::TestWithParam<OcclusionCase> {};

} // namespace

TEST_P(Occlusion, CountsTheStoneBetween)
{
    const OcclusionCase& c = GetParam();
    const TileOcclusion occlusion(grid(c.lines));
    EXPECT_FLOAT_EQ(occlusion.between(c.listener, c.source), c.walls);
    // What stands between is the same either way round.
    EXPECT_FLOAT_EQ(occlusion.between(c.source, c.listener), c.walls);
}

INSTANTIATE_TEST_SUITE_P(Grids, Occlusion, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<OcclusionCase>& test) { return std::string(test.param.name); });

TEST(Occlusion, WithoutAGridNothingStandsBetweenAndTheRoomIsCounted)
{
    const TileOcclusion none;
    EXPECT_EQ(none.between(cell(0, 0), cell(5, 5)), 0.0f);
    EXPECT_EQ(none.openAround(cell(0, 0), 2), 0);
    const TileOcclusion room(grid({". . .", "", ". . .", "", ". . ."}));
    EXPECT_EQ(room.openAround(cell(1, 1), 1), 9);
    EXPECT_EQ(room.openAround(cell(0, 0), 1), 4);
    EXPECT_EQ(room.between(cell(0, 0), glm::vec3(NAN)), 0.0f);
}
