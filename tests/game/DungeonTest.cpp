// The level built from the generated data, checked against its tables, and its failures at start-up.
#include "support/BuildPaths.h"
#include "BuiltLevel.h"
#include "support/BuiltInLevel.h"
#include "assets/ModelData.h"
#include "game/Dungeon.h"
#include "game/Placement.h"
#include "game/StepRule.h"
#include "render/GameRenderer.h"
#include "support/GlTest.h"
#include "RunTreeCopy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

std::string nameOf(const Texture* texture)
{
    if (texture == nullptr)
        return "<none>";
    // The name is taken by its stored length, so this does not count on a terminating NUL.
    return std::string(texture->name.chars, static_cast<size_t>(texture->name.length));
}

glm::vec3 originOf(const Mesh& mesh)
{
    // The fourth column of the matrix is its translation, which is where the model's own origin
    // lands in the world.
    return glm::vec3(mesh.modelMatrix[3]);
}

void expectNear(const glm::vec3& actual, const glm::vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

struct Cell {
    int32_t column, row;
};

bool operator==(const Cell& a, const Cell& b)
{
    return a.column == b.column && a.row == b.row;
}

// The test macros compare cells with the operator above and print them with this one when a check
// fails.
std::ostream& operator<<(std::ostream& out, const Cell& cell)
{
    return out << "(" << cell.column << ", " << cell.row << ")";
}

// A missing tile becomes (-1, -1), a cell no tile of the level has, so the end of a link can be
// compared with a table entry without reading through a null pointer.
Cell cellOf(const game::Tile* tile)
{
    return tile == nullptr ? Cell{-1, -1} : Cell{tile->column, tile->row};
}

constexpr Cell none{-1, -1};

// Geometry as F (floor), C (ceiling) and the wall sides +X, -X, +Z, -Z, in the order applied.
struct TileRow {
    Cell cell;
    const char* geometry;
    // Only the number of props; the pillars that come with walls count as geometry.
    int32_t props;
    // One inner list for each message list of the tile, each entry a text and its y. The value
    // {{}} at (4, 4) is one list without entries, which differs from {}, no list at all.
    std::vector<std::vector<std::pair<const char*, int32_t>>> messages;
    // The target of the tile's nextRow link, or none for null. Tiles of one row need not agree:
    // (0, 4) and (8, 4) lead to (1, 5), while (4, 4) to (7, 4) have no link.
    Cell nextRow;
};

const std::vector<TileRow>& levelTable()
{
    // The rows stand in the order of the tile list, and the pieces in the order of a tile's
    // instances, so neither may be sorted or regrouped. For example (1, 5) starts with its
    // ceiling. The table also drives the reference level of the bit-for-bit test.
    static const std::vector<TileRow> table = {
        {{0, 0}, "F -Z -X +X C", 0, {}, {0, 1}},
        {{0, 1}, "F C +X -X", 0, {{{"Ganz schoen muffig hier unten", 620}}}, {0, 2}},
        {{2, 1}, "F C +Z -Z -X", 2, {}, {0, 2}},
        {{3, 1}, "F C -Z +X", 0, {}, {0, 2}},
        {{0, 2}, "F C +X -X", 0, {}, {0, 3}},
        {{3, 2}, "F C -X +X", 0, {}, {0, 3}},
        {{0, 3}, "F C -X", 0, {{{"Ooooh!! Da ist er!", 640}}}, {0, 4}},
        {{1, 3}, "F C -Z +X", 0, {}, {0, 4}},
        {{3, 3}, "F C +X -X", 0, {}, {0, 4}},
        {{0, 4}, "F C +Z -X", 0, {}, {1, 5}},
        {{1, 4}, "F C", 1, {{{"Der Schatz!!", 640}}}, {1, 5}},
        {{2, 4}, "F C +Z -Z", 0, {}, {1, 5}},
        {{3, 4}, "F C +Z", 0, {{{"Etwas mehr Licht waere gut.", 640}}}, {1, 5}},
        {{4, 4}, "F C +Z -Z", 0, {{}}, none},
        {{5, 4}, "F C +Z -Z", 0, {}, none},
        {{6, 4}, "F C +Z -Z", 0, {}, none},
        {{7, 4}, "F C -Z", 0, {}, none},
        {{8, 4}, "F C +Z +X -Z", 0, {}, {1, 5}},
        {{1, 5}, "C F +Z +X -X", 3, {}, {7, 6}},
        {{7, 5}, "F C +X -X", 0, {{{"Ein Drache!", 640}}}, {7, 6}},
        {{7, 6}, "F C +X -X", 0, {{{"Und ein Feuerball!", 640}}}, {6, 7}},
        {{6, 7}, "F C -Z -X", 0, {}, {6, 8}},
        {{7, 7}, "F C", 0, {}, {6, 8}},
        {{8, 7}, "F C -Z +X", 0, {}, {6, 8}},
        {{6, 8}, "F C -X", 0, {}, {6, 9}},
        {{7, 8}, "F C", 1, {}, {6, 9}},
        {{8, 8}, "F C +X", 0, {}, {6, 9}},
        {{6, 9}, "F C +Z -X", 0, {}, none},
        {{7, 9}, "F C +Z", 0, {}, none},
        {{8, 9}, "F C +Z +X", 0, {}, none},
    };
    return table;
}

class DungeonTest : public BuiltLevel {
protected:
    // The pillar is the first of the prop meshes, yet it is placed with the walls and so appears
    // among a tile's instances, not in its props.
    static const Mesh& pillarMesh() { return *dungeon->propMeshes.at(0); }
};

bool sameMesh(const Mesh& instance, const Mesh& shared)
{
    // A placed copy shares geometry and material with its model and differs in its matrix. Both
    // are compared because floor and ceiling have the same material and only their geometry tells
    // them apart.
    return instance.geometry == shared.geometry && instance.material == shared.material;
}

// Where a wall on that side of the tile stands, and the corner whose pillar it brings.
void wallPlacement(const std::string& side, const Cell& cell, glm::vec3& wall, glm::vec3& pillar)
{
    // Tile centres are 3 apart and walls stand half a tile, 1.5, from the centre. For +X at (1, 5)
    // the centre is (3, 15), the wall stands at (4.5, 0, 15) and its pillar at (4.5, 3, 16.5).
    // Each side brings a different corner, so four walls would give a tile all four pillars, while
    // a single wall brings a pillar for just one of its ends.
    const float x = 3.0f * static_cast<float>(cell.column);
    const float z = 3.0f * static_cast<float>(cell.row);
    if (side == "-Z") {
        wall = {x, 0.0f, z - 1.5f};
        pillar = {x + 1.5f, 3.0f, z - 1.5f};
    } else if (side == "+X") {
        wall = {x + 1.5f, 0.0f, z};
        pillar = {x + 1.5f, 3.0f, z + 1.5f};
    } else if (side == "+Z") {
        wall = {x, 0.0f, z + 1.5f};
        pillar = {x - 1.5f, 3.0f, z + 1.5f};
    } else {
        // A fatal assertion is allowed only in a function that returns void, so the two positions
        // go out through parameters.
        ASSERT_EQ(side, "-X");
        wall = {x - 1.5f, 0.0f, z};
        pillar = {x - 1.5f, 3.0f, z - 1.5f};
    }
}

}

TEST_F(DungeonTest, TilesAlongNextFollowTheTableWithTheirGeometryMessagesAndLinks)
{
    const game::Tile* tile = dungeon->firstTile;
    for (const TileRow& expected : levelTable()) {
        SCOPED_TRACE(::testing::Message() << "tile " << expected.cell);
        // The walk goes through tile below, so a list that ends too early has to stop the test
        // here.
        ASSERT_NE(tile, nullptr);
        ASSERT_EQ(cellOf(tile), expected.cell);
        EXPECT_EQ(cellOf(tile->nextRow), expected.nextRow);

        std::istringstream pieces(expected.geometry);
        std::string piece;
        // The next instance to check. A floor or ceiling takes one slot and a wall two, itself and
        // then its pillar. For (0, 0), F is 0, -Z is 1 and 2, -X is 3 and 4, +X is 5 and 6, and C
        // is 7, which leaves index at 8.
        int32_t index = 0;
        while (pieces >> piece) {
            SCOPED_TRACE(::testing::Message() << "piece " << piece << " at " << index);
            ASSERT_LT(index, tile->instanceCount);
            const float x = 3.0f * static_cast<float>(expected.cell.column);
            const float z = 3.0f * static_cast<float>(expected.cell.row);
            if (piece == "F" || piece == "C") {
                const Mesh& shared = piece == "F" ? *dungeon->floorMesh : *dungeon->ceilingMesh;
                EXPECT_TRUE(sameMesh(tile->instances[index], shared));
                expectNear(originOf(tile->instances[index]), {x, 0.0f, z});
                ++index;
                continue;
            }
            glm::vec3 wall, pillar;
            wallPlacement(piece, expected.cell, wall, pillar);
            EXPECT_TRUE(sameMesh(tile->instances[index], *dungeon->wallMesh));
            expectNear(originOf(tile->instances[index]), wall);
            EXPECT_TRUE(sameMesh(tile->instances[index + 1], pillarMesh()));
            expectNear(originOf(tile->instances[index + 1]), pillar);
            index += 2;
        }
        // Catches instances beyond the last piece named in the table.
        EXPECT_EQ(tile->instanceCount, index);
        EXPECT_EQ(static_cast<int32_t>(tile->props.size()), expected.props);

        ASSERT_EQ(tile->messageLists.size(), expected.messages.size());
        for (size_t list = 0; list < expected.messages.size(); ++list) {
            const std::vector<MessageEntry>& entries = tile->messageLists[list]->messages;
            ASSERT_EQ(entries.size(), expected.messages[list].size());
            for (size_t entry = 0; entry < entries.size(); ++entry) {
                EXPECT_STREQ(entries[entry].text, expected.messages[list][entry].first);
                EXPECT_EQ(entries[entry].x, 320);
                EXPECT_EQ(entries[entry].y, expected.messages[list][entry].second);
            }
        }
        tile = tile->next;
    }
    EXPECT_EQ(tile, nullptr) << "the list goes on after (8, 9)";
}

TEST_F(DungeonTest, NextRowFromTheFirstTileVisitsTheFirstTileOfEveryRow)
{
    const Cell expected[] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 5}, {7, 6}, {6, 7}, {6, 8}, {6, 9}};
    const game::Tile* tile = dungeon->firstTile;
    ASSERT_EQ(cellOf(tile), (Cell{0, 0}));
    for (const Cell& cell : expected) {
        tile = tile->nextRow;
        // If the chain ends early, cellOf gives (-1, -1), which matches no expected cell, so the
        // test stops before the next turn follows a null pointer.
        ASSERT_EQ(cellOf(tile), cell);
    }
    EXPECT_EQ(tile->nextRow, nullptr);
}

TEST_F(DungeonTest, CellLookupFindsOnlyTilesThatExist)
{
    // The absent cells are gaps inside a row, such as (2, 3) between the tiles at columns 1 and 3,
    // and cells just outside the level: (9, 4) past the end of its row, (0, 10) after the last row
    // and (-1, 0) before the first column.
    const struct {
        Cell cell;
        bool found;
    } cases[] = {
        {{7, 8}, true}, {{0, 0}, true}, {{8, 9}, true}, {{8, 4}, true}, {{1, 5}, true},
        {{2, 3}, false}, {{1, 1}, false}, {{3, 5}, false}, {{9, 4}, false}, {{0, 10}, false}, {{-1, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cell);
        const game::Tile* tile = game::findTile(dungeon->firstTile, c.cell.column, c.cell.row);
        if (c.found)
            EXPECT_EQ(cellOf(tile), c.cell);
        else
            EXPECT_EQ(tile, nullptr);
    }
}

TEST_F(DungeonTest, TheStepRuleSaysTheSameOfTheTilesAsOfTheLevelTheyWereBuiltFrom)
{
    // The rule exists in two forms, one made from the level's description and one that walks the
    // built tiles; they have to give the same answer for the same step.
    const game::StepRule described(builtInLevel());
    // The level covers columns 0 to 8 and rows 0 to 9. Both loops reach one cell further on each
    // side, so steps that start outside and those that enter or leave the level are compared too.
    for (int32_t column = -1; column <= 9; ++column) {
        for (int32_t row = -1; row <= 10; ++row) {
            for (const game::Tile::Side side :
                 {game::Tile::sidePlusX, game::Tile::sideMinusX, game::Tile::sidePlusZ, game::Tile::sideMinusZ}) {
                const game::StepRule::Stop stop = described.step({column, row}, side);
                EXPECT_EQ(game::StepRule::step(dungeon->firstTile, {column, row}, side), stop)
                    << "(" << column << ", " << row << ") side " << int(side);
            }
        }
    }
    // The portcullis and the statue are among what stops the walk.
    EXPECT_EQ(described.step({1, 4}, game::Tile::sidePlusZ), game::StepRule::Gate);
    // The step from (7, 7) towards +Z lands on (7, 8), where the dragon stands. Fixed answers are
    // needed besides the comparison, since two rules that both missed the props would still agree.
    EXPECT_EQ(described.step({7, 7}, game::Tile::sidePlusZ), game::StepRule::Filled);
}

TEST_F(DungeonTest, LevelHolds164InstancesAnd7PropsWithAtMost8InstancesATile)
{
    int32_t instances = 0;
    size_t props = 0;
    int32_t largest = 0;
    for (const game::Tile* tile = dungeon->firstTile; tile != nullptr; tile = tile->next) {
        instances += tile->instanceCount;
        props += tile->props.size();
        largest = std::max(largest, tile->instanceCount);
    }
    // The 30 tiles have a floor and a ceiling each, which makes 60, and their 52 walls come with a
    // pillar each, which makes 104. A change to the level's walls moves this total by two for each
    // wall.
    EXPECT_EQ(instances, 164);
    EXPECT_EQ(props, 7u);
    // Reached by a floor, a ceiling and three walls with their pillars, as at (0, 0): 2 + 3 * 2.
    EXPECT_EQ(largest, 8);
}

TEST_F(DungeonTest, MaterialsAreAppendedInTableOrderAndEveryMeshFindsItsOwn)
{
    const char* expected[] = {"wall", "floo", "pillar", "torch_holder", "torch", "dungeon_portcullis", "gold",
                              "dragon"};
    ASSERT_EQ(renderer->materialList().size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(expected[i]);
        const Material* material = renderer->materialList()[i];
        EXPECT_EQ(nameOf(material), expected[i]);
        EXPECT_EQ(material->name.length, static_cast<int32_t>(std::strlen(expected[i])));
        // GL never gives out 0 as a texture name, so a value other than 0 shows that each of the
        // three images got a texture.
        EXPECT_NE(material->id.get(), 0u);
        EXPECT_NE(material->normal.get(), 0u);
        EXPECT_NE(material->specular.get(), 0u);
    }
    EXPECT_EQ(dungeon->wallMesh->material, renderer->materialList()[0]);
    EXPECT_EQ(dungeon->floorMesh->material, renderer->materialList()[1]);
    // Floor and ceiling share one material, which is why nine models need only eight.
    EXPECT_EQ(dungeon->ceilingMesh->material, renderer->materialList()[1]);
    ASSERT_EQ(dungeon->propMeshes.size(), 6u);
    // The first two materials belong to wall, floor and ceiling, so prop mesh i uses material i +
    // 2: gold is prop mesh 4 and material 6.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(dungeon->propMeshes[i]->material, renderer->materialList()[i + 2]) << expected[i + 2];
}

TEST_F(DungeonTest, MeshesHoldEveryInstanceThenEveryPropTileByTile)
{
    // Pointers are compared, not contents: the renderer's list must refer to the very meshes that
    // the tiles hold, so a list of equal copies would fail.
    std::vector<Mesh*> expected;
    for (game::Tile* tile = dungeon->firstTile; tile != nullptr; tile = tile->next) {
        for (int32_t i = 0; i < tile->instanceCount; ++i)
            expected.push_back(&tile->instances[i]);
        for (const std::unique_ptr<Mesh>& prop : tile->props)
            expected.push_back(prop.get());
    }
    // The 164 instances and 7 props of the whole level.
    ASSERT_EQ(renderer->meshList().size(), 171u);
    EXPECT_EQ(renderer->meshList(), expected);

    const game::Tile* first = dungeon->firstTile;
    ASSERT_EQ(first->instanceCount, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(renderer->meshList()[i], &first->instances[i]);
    // The last tile has no props, so its six instances end the list, at 165 to 170.
    const game::Tile* last = game::findTile(dungeon->firstTile, 8, 9);
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->instanceCount, 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(renderer->meshList()[165 + i], &last->instances[i]);
}

// The level read from its file against the level as it was built in code: the same meshes in the same order, each
// copy of the same shared mesh with bit for bit the same matrix. The reference places everything through the tile's
// own calls and the placement table, in the order the code tables gave.
TEST_F(DungeonTest, MeshesFromTheFileMatchTheLevelBuiltInCodeBitForBit)
{
    const Mesh& wall = *dungeon->wallMesh;
    const Mesh& pillar = pillarMesh();
    // Holds the reference tiles until the end of the test, because the list of expected meshes
    // points into them.
    std::vector<std::unique_ptr<game::Tile>> reference;
    for (const TileRow& row : levelTable()) {
        reference.push_back(std::make_unique<game::Tile>(row.cell.column, row.cell.row));
        game::Tile& tile = *reference.back();
        std::istringstream pieces(row.geometry);
        for (std::string piece; pieces >> piece;) {
            if (piece == "F")
                tile.addFloor(*dungeon->floorMesh);
            else if (piece == "C")
                tile.addCeiling(*dungeon->ceilingMesh);
            else if (piece == "+X")
                tile.addWallPlusX(wall, pillar);
            else if (piece == "-X")
                tile.addWallMinusX(wall, pillar);
            else if (piece == "+Z")
                tile.addWallPlusZ(wall, pillar);
            else
                tile.addWallMinusZ(wall, pillar);
        }
    }
    namespace placement = game::placement;
    // Adds a copy of the mesh to the tile at the spot's cell. The correction stands on the right
    // and so acts first, turning and sizing the model before it is moved to its point. A spot on a
    // cell without a tile adds nothing, and the comparison of list sizes below then fails.
    const auto prop = [&](size_t mesh, const placement::PropSpot& spot, const glm::mat4& correction) {
        for (const std::unique_ptr<game::Tile>& tile : reference) {
            if (tile->column == spot.column && tile->row == spot.row)
                tile->addProp(*dungeon->propMeshes.at(mesh), placement::translation(spot.point) * correction);
        }
    };
    // Pillar, torch holder, torch, portcullis, gold, dragon: the order the models are made in.
    prop(3, placement::portcullisSpot, placement::portcullisCorrection());
    // Meshes are compared by position in the list, so props that share a tile must be added in the
    // level's order: holder, torch, then gold in the treasury.
    prop(1, placement::treasuryTorchHolderSpot, placement::torchHolderCorrection(placement::plusXWallTurn));
    prop(2, placement::treasuryTorchSpot, placement::torchCorrection(placement::plusXTorchLean));
    prop(4, placement::goldSpot, placement::standingCorrection());
    // The opposite wall takes the same angles with their signs reversed, for the holder's turn as
    // well as for the torch's lean.
    prop(1, placement::minusXTorchHolderSpot, placement::torchHolderCorrection(-placement::plusXWallTurn));
    prop(2, placement::minusXTorchSpot, placement::torchCorrection(-placement::plusXTorchLean));
    prop(5, placement::dragonSpot, placement::standingCorrection());

    std::vector<const Mesh*> expected;
    for (const std::unique_ptr<game::Tile>& tile : reference) {
        for (int32_t i = 0; i < tile->instanceCount; ++i)
            expected.push_back(&tile->instances[i]);
        for (const std::unique_ptr<Mesh>& mesh : tile->props)
            expected.push_back(mesh.get());
    }
    ASSERT_EQ(renderer->meshList().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "mesh " << i << ", " << nameOf(expected[i]->material));
        EXPECT_TRUE(sameMesh(*renderer->meshList()[i], *expected[i]));
        // Comparing bytes is stricter than comparing floats: even 0.0 and -0.0 differ. The level's
        // loader therefore has to do the same float operations in the same order as the tile calls
        // and the placement functions used here; an equivalent formula may differ in the last bit.
        EXPECT_EQ(std::memcmp(&renderer->meshList()[i]->modelMatrix, &expected[i]->modelMatrix, sizeof(glm::mat4)), 0);
    }
}

// The whole matrix, so that a turn of the wrong sense or about the wrong axis is caught, not only the origin.
TEST_F(DungeonTest, PropsStandWhereTheLevelPutsThem)
{
    // T, R and S spell the expected matrices out independently of the placement functions, so a
    // mistake in those is not repeated on both sides. In a product the rightmost factor acts on
    // the model first.
    const auto T = [](float x, float y, float z) { return glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z)); };
    const auto R = [](float degrees, float x, float y, float z) {
        return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(x, y, z));
    };
    // The scale is the same along all axes and so commutes with a rotation; S may stand on either
    // side of R in the rows below.
    const glm::mat4 S = glm::scale(glm::mat4(1.0f), glm::vec3(0.01f));
    const struct {
        Cell tile;
        // The place among the tile's props, which follows the order in which they were added.
        size_t index;
        const char* material;
        glm::vec3 origin;
        // The placement relative to the tile's centre. The treasury torch has (1.2, 1.6, 0.05)
        // here; its tile (1, 5) adds (3, 0, 15), which gives the origin (4.2, 1.6, 15.05).
        glm::mat4 local;
    } cases[] = {
        {{1, 4}, 0, "dungeon_portcullis", {3.0f, 0.0f, 13.5f}, T(0, 0, 1.5f) * S * R(90, 1, 0, 0)},
        {{1, 5}, 0, "torch_holder", {4.5f, 1.8f, 15.0f}, T(1.5f, 1.8f, 0) * R(90, 0, 1, 0) * R(90, 1, 0, 0) * S},
        {{1, 5}, 1, "torch", {4.2f, 1.6f, 15.05f}, T(1.2f, 1.6f, 0.05f) * R(110, 0, 0, 1) * S},
        {{1, 5}, 2, "gold", {3.0f, 0.0f, 15.0f}, R(90, 1, 0, 0) * S},
        {{2, 1}, 0, "torch_holder", {4.5f, 1.7f, 3.0f}, T(-1.5f, 1.7f, 0) * R(-90, 0, 1, 0) * R(90, 1, 0, 0) * S},
        {{2, 1}, 1, "torch", {4.8f, 1.5f, 3.05f}, T(-1.2f, 1.5f, 0.05f) * R(-110, 0, 0, 1) * S},
        {{7, 8}, 0, "dragon", {21.0f, 0.0f, 24.0f}, R(90, 1, 0, 0) * S},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.material << " on " << c.tile);
        const game::Tile* tile = game::findTile(dungeon->firstTile, c.tile.column, c.tile.row);
        ASSERT_NE(tile, nullptr);
        ASSERT_LT(c.index, tile->props.size());
        const Mesh& prop = *tile->props[c.index];
        EXPECT_EQ(nameOf(prop.material), c.material);
        expectNear(originOf(prop), c.origin);
        // Props are brought to world size like the walls: 100 model units to the world unit.
        EXPECT_NEAR(glm::length(glm::vec3(prop.modelMatrix[0])), 0.01f, 1e-6f);
        // The length of a matrix column is the scale along that model axis; rotations leave it
        // unchanged, so all three must be 0.01.
        EXPECT_NEAR(glm::length(glm::vec3(prop.modelMatrix[1])), 0.01f, 1e-6f);
        EXPECT_NEAR(glm::length(glm::vec3(prop.modelMatrix[2])), 0.01f, 1e-6f);
        const glm::mat4 expected =
            T(3.0f * static_cast<float>(c.tile.column), 0.0f, 3.0f * static_cast<float>(c.tile.row)) * c.local;
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row)
                EXPECT_NEAR(prop.modelMatrix[column][row], expected[column][row], 1e-5f)
                    << "column " << column << ", row " << row;
    }
}

TEST_F(DungeonTest, EverySideIsAWallOrOpensOntoANeighbourAndEveryWallEndHasAPillar)
{
    const struct {
        const char* side;
        // The step in column and row to the neighbour behind that side.
        int32_t dc, dr;
    } sides[] = {{"+X", 1, 0}, {"-X", -1, 0}, {"+Z", 0, 1}, {"-Z", 0, -1}};
    // Gathered from the whole level before any wall is checked, since the pillar at a wall's other
    // end may belong to another tile. The -X wall of (0, 1) brings the one at z 1.5, while the one
    // at z 4.5 comes with the -X wall of (0, 2).
    std::vector<glm::vec3> pillars;
    for (const game::Tile* tile = dungeon->firstTile; tile != nullptr; tile = tile->next)
        for (int32_t i = 0; i < tile->instanceCount; ++i)
            if (sameMesh(tile->instances[i], pillarMesh()))
                pillars.push_back(originOf(tile->instances[i]));
    // The height is checked as well: a pillar's origin lies at y 3, not on the floor.
    const auto hasPillarAt = [&pillars](float x, float z) {
        return std::any_of(pillars.begin(), pillars.end(), [x, z](const glm::vec3& p) {
            return std::abs(p.x - x) < 1e-4f && std::abs(p.y - 3.0f) < 1e-4f && std::abs(p.z - z) < 1e-4f;
        });
    };

    for (game::Tile* tile = dungeon->firstTile; tile != nullptr; tile = tile->next) {
        const Cell cell = cellOf(tile);
        for (const auto& side : sides) {
            SCOPED_TRACE(::testing::Message() << cell << " side " << side.side);
            glm::vec3 wall, pillar;
            wallPlacement(side.side, cell, wall, pillar);
            // Walls all share one mesh, so only its position tells which side of the tile a wall
            // closes.
            bool walled = false;
            for (int32_t i = 0; i < tile->instanceCount; ++i)
                walled = walled || (sameMesh(tile->instances[i], *dungeon->wallMesh) &&
                                    glm::length(originOf(tile->instances[i]) - wall) < 1e-4f);
            const bool open = game::findTile(dungeon->firstTile, cell.column + side.dc, cell.row + side.dr) != nullptr;
            // Exactly one of the two must hold. Both true means a wall blocks the way between
            // neighbours; both false means a hole in the level.
            EXPECT_NE(walled, open) << (walled ? "a wall stands between two tiles" : "the side opens onto nothing");
            if (!walled)
                continue;
            // Both ends of the wall, whichever wall brought the pillar there.
            const float endX = side.dc == 0 ? 1.5f : 0.0f;
            // A wall on an X side runs along z and one on a Z side along x, with its ends 1.5 from
            // its middle. The +X wall of (1, 5) at (4.5, 15) thus needs pillars at z 13.5 and
            // 16.5.
            const float endZ = side.dr == 0 ? 1.5f : 0.0f;
            EXPECT_TRUE(hasPillarAt(wall.x + endX, wall.z + endZ));
            EXPECT_TRUE(hasPillarAt(wall.x - endX, wall.z - endZ));
        }
    }
}

// The lit torch of the treasury rises from its holder to its flame.
TEST_F(DungeonTest, TheTreasuryTorchStandsHeadUpAndLeansAwayFromItsWall)
{
    static const char torchName[] = "torch";
    // The length counts the five letters without the terminating NUL.
    const ResourceName name{5, torchName};
    ModelData torch;
    // The path is relative, so the working directory must be the run tree by now.
    FILE* file = std::fopen("assets/model/torch.model", "rb");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(torch.read(name, name, file));
    ASSERT_FALSE(torch.meshes.empty());

    const struct {
        Cell tile;
        float awayFromWall;  // the direction along x from the torch's wall into its tile
    } cases[] = {{{1, 5}, -1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "torch on " << c.tile);
        const game::Tile* tile = game::findTile(dungeon->firstTile, c.tile.column, c.tile.row);
        ASSERT_NE(tile, nullptr);
        ASSERT_GE(tile->props.size(), 2u);
        const Mesh& prop = *tile->props[1];
        ASSERT_EQ(nameOf(prop.material), "torch");
        // The mean of all vertices in world space. Seen from the prop's origin it shows which way
        // the body of the torch points, which the origin alone cannot tell.
        glm::vec3 centre(0.0f);
        for (const ModelVertex& vertex : torch.meshes[0].vertices)
            centre += glm::vec3(prop.modelMatrix * glm::vec4(glm::vec3(vertex.position), 1.0f));
        centre /= static_cast<float>(torch.meshes[0].vertices.size());
        // The turn of 110 degrees about z sends the model's x axis to about (-0.34, 0.94): upwards
        // and away from a +X wall, rising some 2.7 times as far as it leans. The last check below
        // asks for more than 2.
        const glm::vec3 offset = centre - originOf(prop);
        EXPECT_GT(offset.y, 0.1f) << "the torch hangs head down";
        EXPECT_GT(offset.x * c.awayFromWall, 0.02f) << "the torch leans into its wall";
        EXPECT_GT(offset.y, 2.0f * std::abs(offset.x)) << "the torch lies too flat";
    }
    torch.release();
}

namespace {

// A copy of the run tree's assets, made of hard links, with one file missing or replaced.
std::filesystem::path shadowAssets(const std::string& caseName, const std::string& changedFile,
                                   const std::string* replacement)
{
    namespace fs = std::filesystem;
    const fs::path source = fs::absolute(DUNGEON_RUN_DIR);
    const fs::path root = fs::temp_directory_path() / ("dungeon_level_" + caseName);
    // A folder left by an interrupted run could still hold the file that this case wants missing.
    fs::remove_all(root);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source / "assets")) {
        const fs::path relative = fs::relative(entry.path(), source);
        // The iteration reaches a folder before its contents, so each folder exists by the time
        // files are linked into it.
        if (entry.is_directory())
            fs::create_directories(root / relative);
        else if (relative != changedFile)
            RunTreeCopy::linkData(entry.path().string(), (root / relative).string());
    }
    // With no replacement the file stays missing. Otherwise it is written as a new file, which
    // works only because the loop did not link it: writing through a hard link would change the
    // run tree's own asset.
    if (replacement != nullptr) {
        std::ofstream out(root / changedFile, std::ios::binary);
        out << *replacement;
    }
    return root;
}

std::string readFile(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An exit handler takes no arguments, so it reaches the failing build through these two. They are
// never deleted, which keeps them valid while the process exits.
GameRenderer* dyingRenderer = nullptr;
game::Dungeon* dyingDungeon = nullptr;

// Runs at the failing build's exit and tells the parent, on standard error, what had been made by then.
void reportWhatWasMade()
{
    // The line reads like "made: wall floo pillar; models 4;". The closing semicolon matters
    // because the text is searched for, not compared whole: without it 4 would also match 40.
    std::string made = "made:";
    for (const Material* material : dyingRenderer->materialList())
        made += " " + nameOf(material);
    int models = 0;
    for (const Mesh* mesh : {dyingDungeon->wallMesh.get(), dyingDungeon->floorMesh.get(),
                             dyingDungeon->ceilingMesh.get()})
        models += mesh != nullptr ? 1 : 0;
    // The pillar is a prop mesh, so it counts here and not among the three above.
    models += static_cast<int>(dyingDungeon->propMeshes.size());
    made += "; models " + std::to_string(models) + ";";
    std::fprintf(stderr, "%s\n", made.c_str());
}

// Runs in the child process of the exit test, which it leaves with a changed standard output and
// working directory. What the build prints goes to stdout.txt in the copy, because the exit test
// itself looks only at standard error.
[[noreturn]] void buildIn(const std::filesystem::path& root)
{
    const std::filesystem::path output = root / "stdout.txt";
    // Text still buffered from before would otherwise end up in the file and spoil the comparison.
    std::fflush(stdout);
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Descriptor 1 now refers to the file and keeps it open, so the first descriptor can be
    // closed.
    dup2(fd, STDOUT_FILENO);
    close(fd);
    // The build opens its assets by relative paths, and this makes them lead into the altered
    // copy.
    if (chdir(root.c_str()) != 0)
        std::_Exit(99);
    dyingRenderer = new GameRenderer();
    dyingDungeon = new game::Dungeon();
    // Registered once both objects exist and before the build can fail. Handlers run on a normal
    // exit but not on _Exit, so the two statuses 99 and 98 come without a report.
    std::atexit(reportWhatWasMade);
    dyingDungeon->build(builtInLevel(), dyingRenderer->materialList(), dyingRenderer->meshList());
    // Reached only if the build returns although a file is bad; the test then sees status 98
    // instead of 1.
    std::_Exit(98);
}

// A model file with its header and no mesh record.
const std::string emptyModel = std::string("\0\0\0\0\0\0\0\0\0\0\0\0", 12);

struct FailureCase {
    // Also becomes part of the test's name and of the temporary folder's name, so it must be
    // unique and made of letters and digits.
    const char* name;
    const char* file;
    // Null leaves the file missing, unless truncate is set.
    const std::string* replacement;
    // Puts the first 100 bytes of the real file in its place, whatever replacement says.
    bool truncate;
    std::string output;
    // Set for image errors, where only the start of the message is fixed and the rest is left
    // open.
    bool outputIsPrefix;
    // Used as a pattern that is searched for in standard error; it holds no special characters and
    // so stands for itself.
    std::string made;
};

// Lets the test framework print a case by its name instead of dumping its bytes.
void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

// The parameter comes in through the interface class because the fixture already has a base of its
// own.
class DungeonFailureTest : public GlTest, public ::testing::WithParamInterface<FailureCase> {};

}

TEST_P(DungeonFailureTest, EndsTheProcessWithItsMessageAndNothingAfterIt)
{
    const FailureCase& c = GetParam();
    // Declared out here because replacement may point to it until the copy has been made.
    std::string truncated;
    if (c.truncate)
        truncated = readFile(std::filesystem::path(DUNGEON_RUN_DIR) / c.file).substr(0, 100);
    const std::string* replacement = c.truncate ? &truncated : c.replacement;
    const std::filesystem::path root = shadowAssets(c.name, c.file, replacement);

    // The build ends its process, so it runs in a child; the status must be 1 and the report must
    // have been written. The parent's own output and working directory stay as they were.
    EXPECT_EXIT(buildIn(root), ::testing::ExitedWithCode(1), c.made);

    // The child has ended by now, so the file holds all that it printed.
    const std::string output = readFile(root / "stdout.txt");
    if (c.outputIsPrefix) {
        EXPECT_EQ(output.rfind(c.output, 0), 0u) << output;
        // The error must be the only thing printed, and it ends without a newline.
        EXPECT_EQ(output.find('\n'), std::string::npos) << output;
    } else {
        EXPECT_EQ(output, c.output);
    }
    std::filesystem::remove_all(root);
}

// The last field pins the loading order. Without the ceiling even wall and floor are not yet kept,
// hence 0 models. A torch without a mesh leaves 5: wall, floor, ceiling, pillar and holder, while
// the materials already reach the portcullis. A missing gold model leaves 7 and a cut dragon 8.
// Loading in another order changes these texts even if each error message stays the same.
INSTANTIATE_TEST_SUITE_P(
    Level, DungeonFailureTest,
    ::testing::Values(
        FailureCase{"MissingGold", "assets/model/gold.model", nullptr, false, "Could not read gold model", false,
                    "made: wall floo pillar torch_holder torch dungeon_portcullis; models 7;"},
        FailureCase{"MissingCeiling", "assets/model/ceiling.model", nullptr, false, "Could not read ceiling model",
                    false, "made:; models 0;"},
        FailureCase{"TorchWithoutMesh", "assets/model/torch.model", &emptyModel, false,
                    "Could not read torch model", false,
                    "made: wall floo pillar torch_holder torch dungeon_portcullis; models 5;"},
        FailureCase{"TruncatedDragon", "assets/model/dragon_statue.model", nullptr, true,
                    "Could not read dragon model", false,
                    "made: wall floo pillar torch_holder torch dungeon_portcullis gold; models 8;"},
        FailureCase{"MissingWallImage", "assets/texture/brickwall_stone_root_dif.png", nullptr, false,
                    "Image load error: ", true, "made:; models 0;"},
        FailureCase{"MissingTorchSpecular", "assets/texture/torch_spec.png", nullptr, false, "Image load error: ",
                    true, "made: wall floo pillar; models 4;"}),
    [](const ::testing::TestParamInfo<FailureCase>& test) { return std::string(test.param.name); });
