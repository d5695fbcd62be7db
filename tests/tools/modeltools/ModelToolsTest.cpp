// The model tools: importing from OBJ into the .model format, and inspecting .model files.
#include "ModelImporter.h"
#include "ModelInspector.h"
#include "ModelWriter.h"

#include <cmath>
#include <cstdio>
#include <glm/matrix.hpp>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string tempPath(const std::string& name)
{
    return "/tmp/dungeon-modeltools-" + std::to_string(getpid()) + "-" + name;
}

// A unit cube with its faces mapped onto the whole image, front faces counter-clockwise from outside.
const char* cubeObj = R"(v -0.5 -0.5 0.5
v 0.5 -0.5 0.5
v 0.5 0.5 0.5
v -0.5 0.5 0.5
v -0.5 -0.5 -0.5
v 0.5 -0.5 -0.5
v 0.5 0.5 -0.5
v -0.5 0.5 -0.5
vt 0 0
vt 1 0
vt 1 1
vt 0 1
f 1/1 2/2 3/3 4/4
f 6/1 5/2 8/3 7/4
f 5/1 1/2 4/3 8/4
f 2/1 6/2 7/3 3/4
f 4/1 3/2 7/3 8/4
f 5/1 6/2 2/3 1/4
)";

std::string writeText(const std::string& name, const std::string& text)
{
    const std::string path = tempPath(name);
    std::ofstream(path) << text;
    return path;
}

ModelData readBack(const std::string& path)
{
    ModelData model;
    model.meshCount = 0;
    FILE* file = fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr);
    EXPECT_TRUE(model.read(ResourceName{4, "mesh"}, ResourceName{4, "gold"}, file));
    return model;
}

const std::string modelInfo = std::string(DUNGEON_RUN_DIR) + "/model-info";

int runStatus(const std::string& command)
{
    const int status = std::system((command + " > /dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(ModelImport, ObjConvertsAndReadsBackWithItsTriangles)
{
    const std::string obj = writeText("cube.obj", cubeObj);
    ImportOptions options;
    options.materialName = "gold";
    std::string error;
    const std::optional<ModelFile> file = ModelImporter::import(obj, options, error);
    ASSERT_TRUE(file) << error;
    const std::string path = tempPath("cube.model");
    ASSERT_TRUE(writeModel(*file, path));

    ModelData model = readBack(path);
    ASSERT_EQ(model.meshes.size(), 1u);
    const MeshRecord& mesh = model.meshes[0];
    EXPECT_EQ(mesh.indexCount, 36);
    ASSERT_EQ(mesh.slotCount, 1);
    EXPECT_EQ(mesh.slots[0].name.length, 4);
    for (int i = 0; i < mesh.indexCount; i += 3) {
        // Every triangle still faces out of the cube: its winding agrees with its vertices' normals.
        const glm::vec3 a(mesh.vertices[mesh.indices[i]].position);
        const glm::vec3 b(mesh.vertices[mesh.indices[i + 1]].position);
        const glm::vec3 c(mesh.vertices[mesh.indices[i + 2]].position);
        const glm::vec3 faceNormal = glm::cross(b - a, c - a);
        EXPECT_GT(glm::dot(faceNormal, a + b + c), 0.0f) << "triangle " << i / 3;
        EXPECT_GT(glm::dot(faceNormal, glm::vec3(mesh.vertices[mesh.indices[i]].normal)), 0.0f);
    }
    model.release();
    unlink(obj.c_str());
    unlink(path.c_str());
}

TEST(ModelImport, TangentFollowsUAndBinormalPointsToTheImageTop)
{
    // One quad facing +z, u along +x; the OBJ's v grows upwards, so the image's top is at +y.
    const std::string obj = writeText("quad.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                                                  "f 1/1 2/2 3/3 4/4\n");
    ImportOptions options;
    options.materialName = "wall";
    std::string error;
    const std::optional<ModelFile> file = ModelImporter::import(obj, options, error);
    ASSERT_TRUE(file) << error;
    for (const ModelVertex& v : file->meshes[0].vertices) {
        EXPECT_NEAR(v.tangent.x, 1.0f, 1e-5f);
        EXPECT_NEAR(v.binormal.y, 1.0f, 1e-5f);
        EXPECT_NEAR(v.normal.z, 1.0f, 1e-5f);
        EXPECT_NEAR(v.uv1.y, 1.0f - v.position.y, 1e-5f); // v = 0 on the image's top row
    }
    unlink(obj.c_str());
}

TEST(ModelImport, PlacementUndoesTheLevelsCorrection)
{
    // A wall authored as the level shows it on the -Z side of a tile: 3 x 3 m, facing +z.
    const std::string obj = writeText("wall.obj", "v -1.5 0 0\nv 1.5 0 0\nv 1.5 3 0\nv -1.5 3 0\n"
                                                  "vt 0 1\nvt 1 1\nvt 1 0\nvt 0 0\nf 1/1 2/2 3/3 4/4\n");
    const std::optional<glm::mat4> correction = ModelImporter::placementCorrection("wall");
    ASSERT_TRUE(correction);
    EXPECT_FALSE(ModelImporter::placementCorrection("lamp"));
    ImportOptions options;
    options.materialName = "wall";
    options.transform = glm::inverse(*correction);
    std::string error;
    const std::optional<ModelFile> file = ModelImporter::import(obj, options, error);
    ASSERT_TRUE(file) << error;
    for (const ModelVertex& v : file->meshes[0].vertices) {
        // Placed by the level, each vertex is back where it was authored, facing the same way.
        const glm::vec3 placed(*correction * v.position);
        EXPECT_TRUE(std::abs(std::abs(placed.x) - 1.5f) < 1e-3f && placed.y > -1e-3f && placed.y < 3.001f &&
                    std::abs(placed.z) < 1e-3f)
            << placed.x << " " << placed.y << " " << placed.z;
        EXPECT_NEAR(glm::normalize(glm::vec3(*correction * v.normal)).z, 1.0f, 1e-4f);
    }
    unlink(obj.c_str());
}

TEST(ModelImport, UnreadableInputFailsWithAReason)
{
    ImportOptions options;
    options.materialName = "wall";
    std::string error;
    EXPECT_FALSE(ModelImporter::import(tempPath("missing.obj"), options, error));
    EXPECT_FALSE(error.empty());
}

TEST(ModelInfo, UsableFileAndRefusedOnes)
{
    ModelFile good;
    std::vector<ModelVertex> vertices(3);
    good.meshes.push_back(singleMaterialMesh("tri", vertices, {0, 1, 2}, "wall"));
    const std::vector<uint8_t> bytes = encodeModel(good);
    ModelFile badIndex = good;
    badIndex.meshes[0].indices = {0, 1, 3};
    ModelFile empty;

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool usable;
        const char* says;
    };
    const Case cases[] = {
        {"whole", bytes, true, "usable"},
        {"truncated", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), false, "truncated or malformed"},
        {"no mesh", encodeModel(empty), false, "no mesh record"},
        {"index beyond the vertices", encodeModel(badIndex), false, "beyond the 3 vertices"},
    };
    for (const Case& c : cases) {
        const std::string path = tempPath("info.model");
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()),
                                                    static_cast<std::streamsize>(c.bytes.size()));
        std::ostringstream out;
        EXPECT_EQ(ModelInspector::inspect(path, out), c.usable) << c.name;
        EXPECT_NE(out.str().find(c.says), std::string::npos) << c.name << ": " << out.str();
        EXPECT_EQ(runStatus(modelInfo + " " + path), c.usable ? 0 : 1) << c.name;
        unlink(path.c_str());
    }
    EXPECT_EQ(runStatus(modelInfo + " " + tempPath("absent.model")), 1);
    EXPECT_EQ(runStatus(modelInfo), 2);
}
