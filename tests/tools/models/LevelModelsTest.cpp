// Each generated model, put through the matrices with which the level places it, lands where the level expects.
#include "MeshChecks.h"
#include "models/ModelCatalog.h"
#include "textures/GoldImageLayout.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

// The level's own matrices, spelt out here as the level spells them.
glm::mat4 T(float x, float y, float z)
{
    // In a product of these matrices the rightmost one acts on the vertex first, so each placement
    // below is read from right to left.
    return glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z));
}
// Turns by the right-hand rule about the given axis: 90 degrees about X takes +Y to +Z, and 90
// about Y takes +Z to +X.
glm::mat4 R(float degrees, float x, float y, float z)
{
    return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(x, y, z));
}
// Brings models stored in centimetres to the level's metres. S and M0 are equal, and both are kept
// because the level's placements use both names.
const glm::mat4 S = glm::scale(glm::mat4(1.0f), glm::vec3(0.01f));
const glm::mat4 M0 = glm::scale(glm::mat4(1.0f), glm::vec3(0.01f));
// Takes a model's (x, y, z) to (-x, -z, -y), so the model's -Z becomes up. A wall stored from z =
// 0 to z = -300 stands from the floor to 3 m once M0 has scaled it.
const glm::mat4 M1 = R(180, 0, 1, 0) * R(90, 1, 0, 0);
// Takes (x, y, z) to (-x, -y, z). Put before M1 it turns the model's +Z up, so a pillar stored
// towards -Z hangs down from the point where it is placed.
const glm::mat4 M2 = R(180, 0, 0, 1);

// Built on the first call and shared by all the tests after it, so no test may depend on changing
// a model. A second model with the same file name would be dropped by emplace, and the count of
// nine files would then no longer match.
const std::map<std::string, GeneratedModel>& models()
{
    static const std::map<std::string, GeneratedModel> byFile = [] {
        std::map<std::string, GeneratedModel> m;
        for (GeneratedModel& model : buildLevelModels())
            m.emplace(model.fileName, std::move(model));
        return m;
    }();
    return byFile;
}

// Gives the mesh as stored, before any placing. The reference stays valid because the map lives
// until the program ends. An unknown file name throws from at().
const MeshBuilder& mesh(const std::string& file)
{
    return models().at(file).mesh;
}

// Each axis is checked on its own, and a miss does not stop the test. `what` has to name the case,
// as the failure is reported from this line and not from the caller's.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const std::string& what)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(actual[k], expected[k], tolerance) << what << " axis " << k;
}

} // namespace

TEST(LevelModels, NineFilesWithTheLevelsNames)
{
    // Each file maps to its mesh name and its material name. The ceiling is the one entry where
    // they differ, because it shares the floor's material.
    const std::map<std::string, std::pair<std::string, std::string>> expected = {
        {"dungeon_wall_01.model", {"wall", "wall"}},
        {"floor.model", {"floo", "floo"}},
        {"ceiling.model", {"ceiling", "floo"}},
        {"dungeon_pillar.model", {"pillar", "pillar"}},
        {"torch_holder.model", {"torch_holder", "torch_holder"}},
        {"torch.model", {"torch", "torch"}},
        {"iron_portcullis.model", {"dungeon_portcullis", "dungeon_portcullis"}},
        {"gold.model", {"gold", "gold"}},
        {"dragon_statue.model", {"dragon", "dragon"}},
    };
    // Equal counts together with every expected file being found mean that there is no file beyond
    // these.
    ASSERT_EQ(models().size(), expected.size());
    for (const auto& [file, names] : expected) {
        ASSERT_EQ(models().count(file), 1u) << file;
        EXPECT_EQ(models().at(file).meshName, names.first) << file;
        EXPECT_EQ(models().at(file).materialName, names.second) << file;
    }
}

TEST(LevelModels, EveryVertexHasASoundFrameAndEveryTriangleFacesItsNormals)
{
    for (const auto& [file, model] : models()) {
        // An empty mesh has no vertex or triangle to find fault with, so the checks below would
        // pass on it.
        EXPECT_GT(model.mesh.triangleCount(), 0u) << file;
        EXPECT_EQ(vertexFault(model.mesh), "") << file;
        EXPECT_EQ(windingFault(model.mesh), "") << file;
        EXPECT_EQ(uvFrameFault(model.mesh), "") << file;
        for (uint32_t index : model.mesh.indices)
            ASSERT_LT(index, model.mesh.vertices.size()) << file;
    }
}

TEST(LevelModels, EveryModelKeepsToItsTriangleBudget)
{
    // The two that cost the most: the treasure and the statue stand in view for much of the walk.
    const std::map<std::string, size_t> heaviestAllowed = {{"gold.model", 6000}, {"dragon_statue.model", 5000}};
    // Two limits work together: the mesh must keep to the budget it declares, and that budget to
    // the ceiling set here, 1000 triangles unless the file is listed above. Raising a model's own
    // budget is therefore not enough to let it grow.
    for (const auto& [file, model] : models()) {
        EXPECT_GT(model.triangleBudget, 0u) << file;
        EXPECT_LE(model.mesh.triangleCount(), model.triangleBudget) << file;
        const auto allowed = heaviestAllowed.find(file);
        EXPECT_LE(model.triangleBudget, allowed == heaviestAllowed.end() ? 1000u : allowed->second) << file;
    }
}

TEST(LevelModels, GoldHeapShowsTheCoinFieldAndEverythingElseThePlainMetal)
{
    // No triangle may straddle the border of the two parts of the image, or it would smear coins across metal.
    const MeshBuilder& gold = mesh("gold.model");
    float fieldArea = 0.0f;
    size_t plainTriangles = 0;
    for (size_t t = 0; t < gold.indices.size(); t += 3) {
        // Counts the triangle's corners that lie in the coin part of the image. 0 or 3 means the
        // triangle is wholly on one side, 1 or 2 that it straddles the border. A corner exactly at
        // the border counts as plain metal.
        int inField = 0;
        for (size_t k = 0; k < 3; ++k)
            inField += gold.vertices[gold.indices[t + k]].uv1.x < goldCoinFieldWidth ? 1 : 0;
        ASSERT_TRUE(inField == 0 || inField == 3) << "triangle " << t / 3;
        if (inField == 3) {
            const glm::vec3 a(gold.vertices[gold.indices[t]].position);
            const glm::vec3 b(gold.vertices[gold.indices[t + 1]].position);
            const glm::vec3 c(gold.vertices[gold.indices[t + 2]].position);
            // Half the length of the cross product of two edges is the triangle's area, here in
            // square centimetres, so the limits 1.5e4 and 3.5e4 below are 1.5 and 3.5 square
            // metres.
            fieldArea += glm::length(glm::cross(b - a, c - a)) * 0.5f;
        } else {
            ++plainTriangles;
        }
    }
    // Stored in centimetres: the heap, top and underside, is about a square metre of each.
    EXPECT_GT(fieldArea, 1.5e4f);
    EXPECT_LT(fieldArea, 3.5e4f);
    EXPECT_GT(plainTriangles, gold.triangleCount() / 2) << "the coins and ingots";
}

TEST(LevelModels, FreeStandingModelsAreClosedSolidsFacingOut)
{
    // Floor and ceiling are seen from one side only; everything else is built of closed pieces.
    for (const auto& [file, model] : models()) {
        if (file == "floor.model" || file == "ceiling.model")
            continue;
        // Closed pieces are what give the volumes below a meaning. The sign tells which way a
        // piece faces, negative being inside out, and each is checked alone because a large sound
        // piece would hide a small reversed one in a sum.
        EXPECT_TRUE(isClosed(model.mesh)) << file;
        for (double volume : pieceVolumes(model.mesh))
            EXPECT_GT(volume, 0.0) << file;
    }
}

TEST(LevelModels, WallsCloseEachSideOfTheTileFacingIn)
{
    // Tile (8, 4), centred at (24, 0, 12), as the four wall operations place the wall.
    struct Case {
        const char* side;
        glm::mat4 matrix;
        // The middle of the wall's foot on the tile's side. For -Z it is z = 12 - 1.5 = 10.5, half
        // a tile from the centre.
        glm::vec3 facePoint;
        glm::vec3 inward;
    };
    const Case cases[] = {
        {"-Z", T(24, 0, 10.5f) * M1 * M0, {24, 0, 10.5f}, {0, 0, 1}},
        {"+Z", T(24, 0, 13.5f) * R(180, 0, 1, 0) * M1 * M0, {24, 0, 13.5f}, {0, 0, -1}},
        {"+X", T(25.5f, 0, 12) * R(-90, 0, 1, 0) * M1 * M0, {25.5f, 0, 12}, {-1, 0, 0}},
        {"-X", T(22.5f, 0, 12) * R(90, 0, 1, 0) * M1 * M0, {22.5f, 0, 12}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        const MeshBuilder wall = placed(mesh("dungeon_wall_01.model"), c.matrix);
        // The horizontal direction along the wall: for -Z, up crossed with (0, 0, 1) gives (1, 0,
        // 0). It lets one set of checks serve all four sides.
        const glm::vec3 along = glm::cross(glm::vec3(0, 1, 0), c.inward);
        float faceArea = 0.0f;
        for (size_t t = 0; t < wall.indices.size(); t += 3) {
            const glm::vec3 a(wall.vertices[wall.indices[t]].position);
            const glm::vec3 b(wall.vertices[wall.indices[t + 1]].position);
            const glm::vec3 d(wall.vertices[wall.indices[t + 2]].position);
            const glm::vec3 n = glm::cross(b - a, d - a);
            // Keeps only triangles turned into the tile, to within about 2.6 degrees, so that the
            // wall's back and edges add nothing to the area.
            if (glm::dot(glm::normalize(n), c.inward) > 0.999f)
                faceArea += glm::length(n) * 0.5f;
        }
        // The face is 3 m wide and 3 m high. Less than 9 would mean a gap, more would mean faces
        // lying over one another.
        EXPECT_NEAR(faceArea, 9.0f, 1e-3f) << c.side;
        for (const ModelVertex& v : wall.vertices) {
            const glm::vec3 p = glm::vec3(v.position) - c.facePoint;
            // Nothing stands in front of the face; the face spans the side from corner to corner, floor to ceiling.
            ASSERT_LT(glm::dot(p, c.inward), 1e-4f) << c.side;
            // The wall may have thickness, but less than half a metre behind its face.
            ASSERT_GT(glm::dot(p, c.inward), -0.5f) << c.side;
            ASSERT_LE(std::fabs(glm::dot(p, along)), 1.5f + 1e-4f) << c.side;
            ASSERT_GE(p.y, -1e-4f) << c.side;
            ASSERT_LE(p.y, 3.0f + 1e-4f) << c.side;
            // Only vertices whose normal points into the tile belong to the front face, and these
            // must lie in its plane. The others may lie further back.
            if (glm::dot(glm::vec3(v.normal), c.inward) > 0.999f) {
                EXPECT_NEAR(glm::dot(p, c.inward), 0.0f, 1e-4f) << c.side;
            }
        }
    }
}

TEST(LevelModels, MinusZWallOfTheFirstTileSpansItsSide)
{
    const MeshBuilder wall = placed(mesh("dungeon_wall_01.model"), T(0, 0, -1.5f) * M1 * M0);
    const Bounds b = boundsOf(wall);
    // max.z stands in both corners on purpose: the front face is the wall's largest z, and how far
    // the wall goes back does not matter here.
    expectNear(glm::vec3(b.min.x, b.min.y, b.max.z), glm::vec3(-1.5f, 0.0f, -1.5f), 1e-4f, "min corner");
    expectNear(glm::vec3(b.max.x, b.max.y, b.max.z), glm::vec3(1.5f, 3.0f, -1.5f), 1e-4f, "max corner");
}

TEST(LevelModels, PillarsStandAtTheirCornersFromFloorToCeiling)
{
    // Tile (0, 0): the corner each wall operation brings its pillar to.
    const glm::vec3 corners[] = {{1.5f, 3, -1.5f}, {-1.5f, 3, 1.5f}, {1.5f, 3, 1.5f}, {-1.5f, 3, -1.5f}};
    for (const glm::vec3& corner : corners) {
        const MeshBuilder pillar = placed(mesh("dungeon_pillar.model"), T(corner.x, corner.y, corner.z) * M2 * M1 * M0);
        const Bounds b = boundsOf(pillar);
        EXPECT_NEAR(b.min.y, 0.0f, 1e-4f);
        EXPECT_NEAR(b.max.y, 3.0f, 1e-4f);
        // Only x and z are compared below, as the two checks above already settle the height.
        const glm::vec3 centre = (b.min + b.max) * 0.5f;
        EXPECT_NEAR(centre.x, corner.x, 1e-4f);
        EXPECT_NEAR(centre.z, corner.z, 1e-4f);
        // A column, not a slab: as wide as it is deep, and far narrower than a tile.
        EXPECT_NEAR(b.max.x - b.min.x, b.max.z - b.min.z, 1e-4f);
        EXPECT_GT(b.max.x - b.min.x, 0.2f);
        EXPECT_LT(b.max.x - b.min.x, 0.6f);
    }
}

TEST(LevelModels, FloorFacesUpAndCeilingFacesDown)
{
    struct Case {
        const char* file;
        float height;
        glm::vec3 normal;
    };
    // These two models are placed by a translation alone, without a scale, so they are stored in
    // metres. The ceiling's height of 3 is part of its model.
    const Case cases[] = {{"floor.model", 0.0f, {0, 1, 0}}, {"ceiling.model", 3.0f, {0, -1, 0}}};
    for (const Case& c : cases) {
        // Tile (7, 8) at (21, 0, 24).
        const MeshBuilder square = placed(mesh(c.file), T(21, 0, 24));
        const Bounds b = boundsOf(square);
        // The lowest and highest corner share the same y, so the square must be flat. In x it runs
        // 1.5 to either side of 21, from 19.5 to 22.5.
        expectNear(b.min, glm::vec3(19.5f, c.height, 22.5f), 1e-4f, c.file);
        expectNear(b.max, glm::vec3(22.5f, c.height, 25.5f), 1e-4f, c.file);
        for (const ModelVertex& v : square.vertices)
            expectNear(glm::vec3(v.normal), c.normal, 1e-6f, c.file);
        EXPECT_EQ(windingFault(square), "") << c.file;
    }
}

TEST(LevelModels, WallAndFloorsMapTheWholeImageOverTheirFace)
{
    for (const char* file : {"dungeon_wall_01.model", "floor.model", "ceiling.model"}) {
        // Starting low at 1 and high at 0 lets the vertices pull them apart. They must end at
        // exactly 0 and 1, so the image is neither cropped nor repeated.
        glm::vec2 low(1.0f), high(0.0f);
        for (const ModelVertex& v : mesh(file).vertices) {
            low = glm::min(low, glm::vec2(v.uv1));
            high = glm::max(high, glm::vec2(v.uv1));
        }
        EXPECT_EQ(low, glm::vec2(0.0f)) << file;
        EXPECT_EQ(high, glm::vec2(1.0f)) << file;
    }
}

TEST(LevelModels, LitTorchRisesFromItsFootToTheFlame)
{
    // The torch of tile (1, 5), centred at (3, 0, 15).
    const MeshBuilder torch = placed(mesh("torch.model"), T(3, 0, 15) * T(1.2f, 1.6f, 0.05f) * R(110, 0, 0, 1) * S);
    const glm::vec3 foot(4.2f, 1.6f, 15.05f);
    const glm::vec3 flame(4.1f, 2.0f, 15.0f);
    const Bounds b = boundsOf(torch);
    EXPECT_NEAR(b.min.y, foot.y, 0.01f);
    EXPECT_NEAR(b.max.y, flame.y, 0.05f);
    glm::vec3 top(0.0f);
    float length = 0.0f;
    for (const ModelVertex& v : torch.vertices) {
        // Finds the vertex at the very top, the small slack allowing for rounding.
        if (v.position.y >= b.max.y - 1e-5f)
            top = glm::vec3(v.position);
        length = std::max(length, glm::length(glm::vec3(v.position) - foot));
    }
    EXPECT_LT(glm::length(top - flame), 0.1f);
    EXPECT_NEAR(length, 0.45f, 0.03f);
    // The wrapped head, the torch's widest part, is its upper end.
    const glm::vec3 axis = glm::normalize(glm::vec3(R(110, 0, 0, 1) * glm::vec4(1, 0, 0, 0)));
    for (const ModelVertex& v : torch.vertices) {
        const glm::vec3 p = glm::vec3(v.position) - foot;
        // The distance from the torch's axis: what remains of the offset once its part along the
        // axis is taken away.
        const float radius = glm::length(p - axis * glm::dot(p, axis));
        // Anything thicker than 2.5 cm must lie above y = 1.85, more than halfway from the foot at
        // 1.6 to the flame at 2.0. A torch stored the wrong way round would fail here.
        if (radius > 0.025f) {
            EXPECT_GT(v.position.y, 1.85f);
        }
    }
}

TEST(LevelModels, HolderHangsOnItsWallAndGripsTheTorch)
{
    const glm::mat4 holderMatrix = T(3, 0, 15) * T(1.5f, 1.8f, 0) * R(90, 0, 1, 0) * R(90, 1, 0, 0) * S;
    const glm::mat4 torchMatrix = T(3, 0, 15) * T(1.2f, 1.6f, 0.05f) * R(110, 0, 0, 1) * S;
    const MeshBuilder holder = placed(mesh("torch_holder.model"), holderMatrix);
    const Bounds b = boundsOf(holder);
    // Flat against the +X wall at x = 4.5, reaching into the tile as far as the torch.
    EXPECT_NEAR(b.max.x, 4.5f, 1e-3f);
    EXPECT_GT(b.min.x, 4.5f - 0.45f);
    // The torch's foot is at x = 4.2, so the holder has to reach past it, while the line above
    // keeps it within 0.45 of the wall.
    EXPECT_LT(b.min.x, 4.2f);
    EXPECT_GT(b.min.y, 1.5f);
    EXPECT_LT(b.max.y, 1.9f);
    // Around two points of the torch's axis, the holder closes in from every side.
    const glm::vec3 foot(torchMatrix * glm::vec4(0, 0, 0, 1));
    // The 0 in the last place leaves out the translation, which a direction must not have.
    // Normalizing undoes the scale of 0.01, so that `along` below is in metres.
    const glm::vec3 axis = glm::normalize(glm::vec3(torchMatrix * glm::vec4(1, 0, 0, 0)));
    for (float along : {0.045f, 0.16f}) {
        const glm::vec3 centre = foot + axis * along;
        int near = 0;
        glm::vec3 sum(0.0f);
        for (const ModelVertex& v : holder.vertices) {
            const float distance = glm::length(glm::vec3(v.position) - centre);
            if (distance < 0.04f) {
                ++near;
                // The offsets cancel out when the vertices lie all round the axis. A holder
                // touching from one side only would leave an average well away from zero.
                sum += glm::vec3(v.position) - centre;
                EXPECT_GT(distance, 0.018f) << "the collar leaves room for the stick";
            }
        }
        EXPECT_GT(near, 8) << along;
        // The check before this one does not stop the test when no vertex was near, so the divisor
        // is kept at 1 or more.
        EXPECT_LT(glm::length(sum / static_cast<float>(std::max(near, 1))), 0.012f) << along;
    }
}

TEST(LevelModels, PropsStandWhereTheLevelPutsThem)
{
    struct Case {
        const char* file;
        glm::mat4 matrix;
        // `low` and `high` are limits to stay within, not the model's exact size. A prop may be
        // smaller than its box, which is why resting on the floor is checked separately.
        glm::vec3 low;
        glm::vec3 high;
    };
    const Case cases[] = {
        // The portcullis between tiles (1, 4) and (1, 5), from wall to wall and floor to ceiling.
        {"iron_portcullis.model", T(3, 0, 12) * T(0, 0, 1.5f) * S * R(90, 1, 0, 0), {1.5f, 0, 13.45f},
         {4.5f, 3, 13.55f}},
        // The gold heap inside tile (1, 5), behind the portcullis.
        {"gold.model", T(3, 0, 15) * R(90, 1, 0, 0) * S, {1.6f, 0, 13.6f}, {4.4f, 0.5f, 16.4f}},
        // The dragon on tile (7, 8), at most 1.9 m high.
        {"dragon_statue.model", T(21, 0, 24) * R(90, 1, 0, 0) * S, {19.6f, 0, 22.6f}, {22.4f, 1.9f, 25.4f}},
    };
    for (const Case& c : cases) {
        const Bounds b = boundsOf(placed(mesh(c.file), c.matrix));
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(b.min[k], c.low[k] - 1e-4f) << c.file << " axis " << k;
            EXPECT_LE(b.max[k], c.high[k] + 1e-4f) << c.file << " axis " << k;
        }
        EXPECT_NEAR(b.min.y, 0.0f, 1e-3f) << c.file << " stands on the floor";
    }
}

TEST(LevelModels, BothHoldersHangFlatOnTheirWalls)
{
    struct Case {
        const char* tile;
        glm::mat4 matrix;
        float wallX;
        // The sign of x that leads from the wall into its tile: -1 from a +X wall, 1 from a -X
        // wall.
        float intoTile;
    };
    const Case cases[] = {
        {"(1, 5) +X wall", T(3, 0, 15) * T(1.5f, 1.8f, 0) * R(90, 0, 1, 0) * R(90, 1, 0, 0) * S, 4.5f, -1.0f},
        {"(2, 1) -X wall", T(6, 0, 3) * T(-1.5f, 1.7f, 0) * R(-90, 0, 1, 0) * R(90, 1, 0, 0) * S, 4.5f, 1.0f},
    };
    for (const Case& c : cases) {
        const Bounds b = boundsOf(placed(mesh("torch_holder.model"), c.matrix));
        // The side against the wall is the largest x for a +X wall and the smallest for a -X wall.
        // The two walls share x = 4.5, as 3 + 1.5 and 6 - 1.5.
        const float wallSide = c.intoTile < 0.0f ? b.max.x : b.min.x;
        const float farSide = c.intoTile < 0.0f ? b.min.x : b.max.x;
        EXPECT_NEAR(wallSide, c.wallX, 1e-3f) << c.tile;
        // Multiplying by the sign makes the reach positive for both: a far side at 4.1 on the +X
        // wall gives (4.1 - 4.5) * -1 = 0.4.
        EXPECT_GT((farSide - c.wallX) * c.intoTile, 0.3f) << c.tile;
        EXPECT_LT((farSide - c.wallX) * c.intoTile, 0.45f) << c.tile;
    }
}

TEST(LevelModels, PillarCoversTheEndOfTheWallThatBringsIt)
{
    // Tile (0, 0): the -Z wall ends at x = 1.5, where its pillar stands and reaches out in front of the wall.
    const Bounds wall = boundsOf(placed(mesh("dungeon_wall_01.model"), T(0, 0, -1.5f) * M1 * M0));
    const Bounds pillar = boundsOf(placed(mesh("dungeon_pillar.model"), T(1.5f, 3, -1.5f) * M2 * M1 * M0));
    // The pillar has to overlap the wall's end by more than 10 cm, and the next line asks it to
    // stand out in front by as much. Otherwise the wall's bare edge could be seen at the corner.
    EXPECT_LT(pillar.min.x, wall.max.x - 0.1f);
    EXPECT_GT(pillar.max.z, wall.max.z + 0.1f);
    EXPECT_LT(pillar.min.z, wall.min.z + 0.1f);
}

TEST(LevelModels, PortcullisFillsTheOpening)
{
    // The box test above only keeps the portcullis from being too large. Here its edges must reach
    // both walls and the ceiling, with no gap beside or above the bars.
    const Bounds b = boundsOf(placed(mesh("iron_portcullis.model"), T(3, 0, 12) * T(0, 0, 1.5f) * S * R(90, 1, 0, 0)));
    EXPECT_NEAR(b.min.x, 1.5f, 1e-3f);
    EXPECT_NEAR(b.max.x, 4.5f, 1e-3f);
    EXPECT_NEAR(b.max.y, 3.0f, 1e-3f);
}

TEST(LevelModels, DragonIsAboutOneEightyHighWithAFewThousandTriangles)
{
    // Without a translation the statue stands at the origin, so max.y is its height in metres.
    const Bounds b = boundsOf(placed(mesh("dragon_statue.model"), R(90, 1, 0, 0) * S));
    EXPECT_GT(b.max.y, 1.7f);
    EXPECT_LT(b.max.y, 1.9f);
    EXPECT_GT(mesh("dragon_statue.model").triangleCount(), 2000u);
    EXPECT_LT(mesh("dragon_statue.model").triangleCount(), 8000u);
}
