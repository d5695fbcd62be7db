// The model tools: importing from OBJ into the .model format, and inspecting .model files.
#include "support/BuildPaths.h"
#include "ModelImporter.h"
#include "ModelInspector.h"
#include "ModelWriter.h"
#include "TangentFrame.h"
#include "models/MeshBuilder.h"

#include <cmath>
#include <filesystem>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <cstdio>
#include <glm/matrix.hpp>
#include <fstream>
#include <limits>
#include <utility>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The import tests write a small OBJ to a temporary file, import it and check the vertices, either
// directly or after writing and reading back a .model file. The inspector's test encodes
// hand-built models instead, and two tests also run the built programs and look at their exit
// status. The process id in the temporary names keeps test processes that run at once apart. Names
// are reused within a process, so the tests unlink their files when they are done.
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

// The stream is a temporary, closed at the end of its statement, so the text is on disk before the
// path is returned. A file of the same name is overwritten, which lets a loop use one name for all
// its cases.
std::string writeText(const std::string& name, const std::string& text)
{
    const std::string path = tempPath(name);
    std::ofstream(path) << text;
    return path;
}

// Reads through ModelData, so the importer's writer is checked against a separate reader. The two
// names are literals and outlive the model, whether or not it keeps pointers to them. The caller
// releases the result.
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

// Returns the exit status, or -1 when the shell did not exit normally, a value no real status can
// have. The command reaches the shell unquoted, so the paths in it must hold no spaces or special
// characters.
int runStatus(const std::string& command)
{
    const int status = std::system((command + " > /dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(ModelImport, ObjConvertsAndReadsBackWithItsTriangles)
{
    const std::string obj = writeText("cube.obj", cubeObj);
    std::string error;
    const std::optional<ImportedModel> imported = ModelImporter::import(obj, ImportOptions(), error);
    ASSERT_TRUE(imported) << error;
    const std::string path = tempPath("cube.model");
    ASSERT_TRUE(writeModel(imported->file, path));

    ModelData model = readBack(path);
    ASSERT_EQ(model.meshes.size(), 1u);
    const MeshRecord& mesh = model.meshes[0];
    // Six square faces make two triangles each, so 6 * 2 * 3 = 36 indices.
    EXPECT_EQ(mesh.indexCount, 36);
    ASSERT_EQ(mesh.slotCount, 1);
    EXPECT_EQ(mesh.slots[0].name.length, 4);
    for (int i = 0; i < mesh.indexCount; i += 3) {
        // Every triangle still faces out of the cube: its winding agrees with its vertices' normals.
        const glm::vec3 a(mesh.vertices[mesh.indices[i]].position);
        const glm::vec3 b(mesh.vertices[mesh.indices[i + 1]].position);
        const glm::vec3 c(mesh.vertices[mesh.indices[i + 2]].position);
        const glm::vec3 faceNormal = glm::cross(b - a, c - a);
        // The cube is centred on the origin, so a + b + c, three times the triangle's centre,
        // points outwards. A positive dot product means that the corners run counter-clockwise
        // seen from outside.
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
    std::string error;
    const std::optional<ImportedModel> imported = ModelImporter::import(obj, ImportOptions(), error);
    ASSERT_TRUE(imported) << error;
    for (const ModelVertex& v : imported->file.meshes[0].vertices) {
        EXPECT_NEAR(v.tangent.x, 1.0f, 1e-5f);
        // The binormal runs against the stored v. The file has v = 1 at y = 1 and the import
        // stores 0 there, so a binormal along growing v would give -1 here.
        EXPECT_NEAR(v.binormal.y, 1.0f, 1e-5f);
        EXPECT_NEAR(v.normal.z, 1.0f, 1e-5f);
        EXPECT_NEAR(v.uv1.y, 1.0f - v.position.y, 1e-5f); // v = 0 on the image's top row
    }
    unlink(obj.c_str());
}

// Where the uvs give no direction, the importer falls back on the generator's tangent rule, so a uv-less import and a
// generated vertex with no tangent of its own get the same frame.
TEST(ModelImport, WithoutUvsTheFrameIsTheGeneratorsOne)
{
    // The file has no vt lines, so there is no u direction to take a tangent from.
    const std::string obj = writeText("bare.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n");
    std::string error;
    const std::optional<ImportedModel> imported = ModelImporter::import(obj, ImportOptions(), error);
    ASSERT_TRUE(imported) << error;
    MeshBuilder generated;
    // The zero tangent makes addVertex choose one itself. The normal is +z, like the quad's,
    // because the chosen tangent depends on it.
    generated.addVertex(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(0.0f), glm::vec2(0.0f));
    const ModelVertex& expected = generated.vertices[0];
    for (const ModelVertex& v : imported->file.meshes[0].vertices) {
        EXPECT_NEAR(glm::distance(glm::vec3(v.normal), glm::vec3(expected.normal)), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(glm::vec3(v.tangent), glm::vec3(expected.tangent)), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(glm::vec3(v.binormal), glm::vec3(expected.binormal)), 0.0f, 1e-5f);
    }
    unlink(obj.c_str());
}

// A tangent that has no direction apart from the normal, or none that can be measured, still gives a unit tangent
// at right angles to the normal.
TEST(TangentFrame, EveryTangentGivesAUnitPerpendicular)
{
    const float huge = std::numeric_limits<float>::max();
    // Tangents along or against the normal, and the zero one, leave nothing once the normal's part
    // is removed. The largest float overflows to infinity when squared, and a NaN spreads through
    // every sum, so in those rows a plain normalisation gives no usable direction.
    const std::pair<glm::vec3, glm::vec3> cases[] = {
        {glm::vec3(0, 0, 1), glm::vec3(2, 0, 0)},         {glm::vec3(0, 0, 1), glm::vec3(0, 0, 3)},
        {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0)},        {glm::vec3(0, 1, 0), glm::vec3(0)},
        {glm::vec3(0, 0, 1), glm::vec3(huge, huge, 0)},   {glm::vec3(0, 0, 1), glm::vec3(NAN, 0, 0)},
        {glm::vec3(0, 0, 1), glm::vec3(1e-9f, 0, 0)},
    };
    for (const auto& [normal, tangent] : cases) {
        const glm::vec3 t = orthogonalTangent(normal, tangent);
        EXPECT_NEAR(glm::length(t), 1.0f, 1e-5f) << tangent.x;
        EXPECT_NEAR(glm::dot(t, normal), 0.0f, 1e-5f) << tangent.x;
    }
    // The normal's share of (2, 0, 5) is 5, which leaves (2, 0, 0) and, at unit length, (1, 0, 0).
    // These steps are exact in floats, so an exact comparison holds.
    EXPECT_EQ(orthogonalTangent(glm::vec3(0, 0, 1), glm::vec3(2, 0, 5)), glm::vec3(1, 0, 0));
}

TEST(ModelImport, PlacementUndoesTheLevelsCorrection)
{
    // A wall authored as the level shows it on the -Z side of a tile: 3 x 3 m, facing +z.
    const std::string obj = writeText("wall.obj", "v -1.5 0 0\nv 1.5 0 0\nv 1.5 3 0\nv -1.5 3 0\n"
                                                  "vt 0 1\nvt 1 1\nvt 1 0\nvt 0 0\nf 1/1 2/2 3/3 4/4\n");
    ImportOptions options;
    options.placement = ModelPlacement::find("wall");
    ASSERT_TRUE(options.placement);
    // An unknown name gives no placement; it does not fall back on a default one.
    EXPECT_FALSE(ModelPlacement::find("lamp"));
    // The import has to store the vertices with the inverse of this matrix applied, so that
    // multiplying by it here cancels out.
    const glm::mat4* correction = &options.placement->correction;
    std::string error;
    const std::optional<ImportedModel> imported = ModelImporter::import(obj, options, error);
    ASSERT_TRUE(imported) << error;
    for (const ModelVertex& v : imported->file.meshes[0].vertices) {
        // Placed by the level, each vertex is back where it was authored, facing the same way.
        const glm::vec3 placed(*correction * v.position);
        // The vertices are tested against the wall's bounds, not one by one against the file, so
        // their order after import does not matter.
        EXPECT_TRUE(std::abs(std::abs(placed.x) - 1.5f) < 1e-3f && placed.y > -1e-3f && placed.y < 3.001f &&
                    std::abs(placed.z) < 1e-3f)
            << placed.x << " " << placed.y << " " << placed.z;
        // Normalised first, so that a scale within the correction cannot change the result.
        EXPECT_NEAR(glm::normalize(glm::vec3(*correction * v.normal)).z, 1.0f, 1e-4f);
    }
    unlink(obj.c_str());
}

TEST(ModelImport, UnreadableInputFailsWithAReason)
{
    std::string error;
    // Nothing creates this file. A failed import returns no value and puts its reason in error,
    // which other tests print when an import fails unexpectedly.
    EXPECT_FALSE(ModelImporter::import(tempPath("missing.obj"), ImportOptions(), error));
    EXPECT_FALSE(error.empty());
}

TEST(ModelInfo, UsableFileAndRefusedOnes)
{
    ModelFile good;
    std::vector<ModelVertex> vertices(3);
    // The three vertices are identical, so the triangle has no area. The inspector still has to
    // call it usable: it judges structure, index range and finite values, whereas the importer
    // refuses a model in which no triangle has area.
    good.meshes.push_back(singleMaterialMesh("tri", vertices, {0, 1, 2}, "wall"));
    const std::vector<uint8_t> bytes = encodeModel(good);
    ModelFile badIndex = good;
    // With three vertices the last valid index is 2, so 3 is the first one out of range.
    badIndex.meshes[0].indices = {0, 1, 3};
    ModelFile empty;
    ModelFile notFinite = good;
    // Two different vertices are spoiled, one by NaN and one by infinity, so the report has to
    // count both and name the earlier one. Vertex 0 stays sound.
    notFinite.meshes[0].vertices[1].normal.y = std::nanf("");
    notFinite.meshes[0].vertices[2].uv1.x = INFINITY;

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool usable;
        const char* says;
    };
    // The truncated file lacks only its last byte, the smallest cut a reader could overlook.
    const Case cases[] = {
        {"whole", bytes, true, "usable"},
        {"truncated", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), false, "truncated or malformed"},
        {"no mesh", encodeModel(empty), false, "no mesh record"},
        {"index beyond the vertices", encodeModel(badIndex), false, "beyond the 3 vertices"},
        {"NaN and infinity", encodeModel(notFinite), false, "2 of the 3 vertices hold values that are not finite "
                                                            "numbers (the first: vertex 1, its normal)"},
    };
    for (const Case& c : cases) {
        const std::string path = tempPath("info.model");
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()),
                                                    static_cast<std::streamsize>(c.bytes.size()));
        std::ostringstream out;
        EXPECT_EQ(ModelInspector::inspect(path, out), c.usable) << c.name;
        EXPECT_NE(out.str().find(c.says), std::string::npos) << c.name << ": " << out.str();
        // The program must agree with the library's verdict on the same file: status 0 for a
        // usable one, 1 for a refused one.
        EXPECT_EQ(runStatus(modelInfo + " " + path), c.usable ? 0 : 1) << c.name;
        unlink(path.c_str());
    }
    EXPECT_EQ(runStatus(modelInfo + " " + tempPath("absent.model")), 1);
    // Status 2 tells a missing argument apart from a file that cannot be used.
    EXPECT_EQ(runStatus(modelInfo), 2);
}

namespace {

// A box 1 m across and 2 m along one axis of the file, lifted off its origin along every axis.
std::string tallBoxObj(int longAxis, float sign)
{
    std::ostringstream obj;
    for (int corner = 0; corner < 8; ++corner) {
        float p[3];
        for (int axis = 0; axis < 3; ++axis) {
            // Each bit of the corner number picks the low or high end of one axis: corner 5,
            // binary 101, is high in x, low in y and high in z.
            const bool high = (corner >> axis) & 1;
            // The long axis runs from 5 to 7, or from -5 to -7 when the sign is negative, so the
            // "high" end is the one farther from the origin and becomes the top once the model is
            // turned up.
            p[axis] = axis == longAxis ? sign * (high ? 7.0f : 5.0f) : (high ? 3.5f : 2.5f);
        }
        obj << "v " << p[0] << " " << p[1] << " " << p[2] << "\n";
    }
    // OBJ counts vertices from 1, so corner n is vertex n + 1. The first face, 1 3 4 2, is corners
    // 0, 2, 3 and 1, the four with low z, in order around the square.
    obj << "f 1 3 4 2\nf 5 6 8 7\nf 1 2 6 5\nf 3 7 8 4\nf 1 5 7 3\nf 2 4 8 6\n";
    return obj.str();
}

} // namespace

TEST(ModelImport, UpAndFloorStandTheModelUprightOnItsTile)
{
    // The sign places the box on the side of the origin that the up direction points to, so a
    // rotation that turned it upside down would put it at -7 to -5 before the floor step.
    const struct {
        const char* up;
        int longAxis;
        float sign;
    } cases[] = {{"x", 0, 1.0f}, {"y", 1, 1.0f}, {"z", 2, 1.0f}, {"-x", 0, -1.0f}, {"-y", 1, -1.0f}, {"-z", 2, -1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.up);
        const std::string obj = writeText("tall.obj", tallBoxObj(c.longAxis, c.sign));
        ImportOptions options;
        options.up = *ModelImporter::upRotation(c.up);
        options.floor = true;
        options.placement = ModelPlacement::find("dragon");
        std::string error;
        const std::optional<ImportedModel> imported = ModelImporter::import(obj, options, error);
        ASSERT_TRUE(imported) << error;
        // Placed as the level places the dragon: 2 m high from the floor, centred on tile (7, 8).
        const glm::mat4 level = options.placement->levelMatrix();
        // The bounds start inverted, so the first vertex replaces both of them.
        glm::vec3 low(1e9f);
        glm::vec3 high(-1e9f);
        for (const ModelVertex& v : imported->file.meshes[0].vertices) {
            const glm::vec3 placed(level * v.position);
            low = glm::min(low, placed);
            high = glm::max(high, placed);
        }
        // In the file the box spans 5 to 7 along its long axis and 2.5 to 3.5 across. Standing on
        // the floor it must span 0 to 2, and its middle must move from 3 to the tile's centre at x
        // = 21, z = 24.
        EXPECT_NEAR(low.y, 0.0f, 1e-4f);
        EXPECT_NEAR(high.y, 2.0f, 1e-4f);
        EXPECT_NEAR((low.x + high.x) / 2.0f, 21.0f, 1e-4f);
        EXPECT_NEAR((low.z + high.z) / 2.0f, 24.0f, 1e-4f);
        EXPECT_NEAR(high.x - low.x, 1.0f, 1e-4f);
        EXPECT_NEAR(high.z - low.z, 1.0f, 1e-4f);
        // The stored bounds are those before the level's matrix, yet the line has to give the size
        // and position as placed.
        const std::string line = options.placement->describe(imported->storedLow, imported->storedHigh);
        EXPECT_NE(line.find("1.00 m wide (x), 2.00 m high (y), 1.00 m deep (z)"), std::string::npos) << line;
        EXPECT_NE(line.find("on tile (7, 8) over x 20.50 .. 21.50, y 0.00 .. 2.00, z 23.50 .. 24.50"),
                  std::string::npos)
            << line;
        unlink(obj.c_str());
    }
    // Only axis names give a rotation; another word gives none, which is why the loop above may
    // dereference the result unchecked.
    EXPECT_FALSE(ModelImporter::upRotation("up"));
}

TEST(ModelImport, UnitsScaleTheModelToMetres)
{
    const struct {
        const char* unit;
        std::optional<double> metres;
    } cases[] = {{"m", 1.0}, {"cm", 0.01}, {"mm", 0.001}, {"in", 0.0254}, {"ft", 0.3048}, {"0.5", 0.5},
                 {"0", std::nullopt}, {"-1", std::nullopt}, {"inf", std::nullopt}, {"furlong", std::nullopt},
                 {"", std::nullopt}};
    // An empty optional equals only another empty one, so a refused unit cannot pass as a length
    // of zero. Zero, negative and infinite lengths are refused along with unknown words.
    for (const auto& c : cases)
        EXPECT_EQ(ModelImporter::unitLength(c.unit), c.metres) << c.unit;

    const std::string obj = writeText("cm.obj", tallBoxObj(1, 1.0f));
    ImportOptions options;
    options.metresPerUnit = 0.01;
    options.scale = 3.0;
    std::string error;
    const std::optional<ImportedModel> imported = ModelImporter::import(obj, options, error);
    ASSERT_TRUE(imported) << error;
    // The unit and the scale multiply: 2 units * 0.01 * 3 = 0.06.
    EXPECT_NEAR(imported->storedHigh.y - imported->storedLow.y, 0.06f, 1e-6f);
    unlink(obj.c_str());
}

TEST(ModelImport, ZeroNormalsAreRebuiltFromTheFacesAndNoValueIsLeftNonFinite)
{
    // A quad facing +z whose stored normal is zero, and a degenerate triangle whose corners coincide.
    const std::string obj = writeText("flat.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 5 5 5\nvt 0 0\nvt 1 0\n"
                                                  "vt 1 1\nvt 0 1\nvn 0 0 0\nf 1/1/1 2/2/1 3/3/1 4/4/1\n"
                                                  "f 5/1/1 5/2/1 5/3/1\n");
    std::string error;
    const std::optional<ImportedModel> imported = ModelImporter::import(obj, ImportOptions(), error);
    ASSERT_TRUE(imported) << error;
    // The file's only normal is the zero vector, so an import that rebuilt none would have kept
    // it.
    EXPECT_GT(imported->rebuiltNormals, 0u);
    for (const ModelVertex& v : imported->file.meshes[0].vertices) {
        const float* values = reinterpret_cast<const float*>(&v);
        // The vertex is read as a plain run of 44 floats, so that fields without a check of their
        // own are covered too. The bound has to follow any change to ModelVertex.
        for (int k = 0; k < 44; ++k)
            ASSERT_TRUE(std::isfinite(values[k])) << "value " << k;
        EXPECT_NEAR(glm::length(glm::vec3(v.normal)), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::length(glm::vec3(v.tangent)), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::length(glm::vec3(v.binormal)), 1.0f, 1e-4f);
        // Only the quad lies at z = 0. The triangle at (5, 5, 5) has no face direction to rebuild
        // from, so its normal need only be finite and of unit length.
        if (v.position.z == 0.0f) {
            EXPECT_NEAR(v.normal.z, 1.0f, 1e-4f);
        }
    }
    unlink(obj.c_str());
}

TEST(ModelImport, TrianglesWithoutAreaAreRefused)
{
    // The corners are three separate vertices at one position, so the indices differ and only the
    // area shows the fault. Unlike in the test before, no sound face is left to import.
    const std::string obj = writeText("point.obj", "v 1 2 3\nv 1 2 3\nv 1 2 3\nf 1 2 3\nf 3 2 1\n");
    std::string error;
    EXPECT_FALSE(ModelImporter::import(obj, ImportOptions(), error));
    EXPECT_NE(error.find("none of its"), std::string::npos) << error;
    EXPECT_NE(error.find("has any area"), std::string::npos) << error;
    unlink(obj.c_str());
}

TEST(ModelImport, ScaleThatOverflowsIsRefused)
{
    const std::string obj = writeText("huge.obj", cubeObj);
    ImportOptions options;
    // Each factor fits in a float, but their product, 1e44, is beyond the float limit of about
    // 3.4e38. It still fits in a double, so the overflow appears only when the result becomes a
    // float.
    options.scale = 1e38;
    options.metresPerUnit = 1e6;
    std::string error;
    EXPECT_FALSE(ModelImporter::import(obj, options, error));
    EXPECT_NE(error.find("not a finite number"), std::string::npos) << error;
    unlink(obj.c_str());
}

TEST(ModelImport, ProgramNeverWritesOverItsInput)
{
    const std::string obj = writeText("self.obj", cubeObj);
    const std::filesystem::path path(obj);
    const std::string importer = std::string(DUNGEON_RUN_DIR) + "/model-import";
    // The same file under another spelling is still the input.
    for (const std::string& output : {obj, path.parent_path().string() + "/./" + path.filename().string()})
        EXPECT_EQ(runStatus(importer + " " + obj + " " + output), 1) << output;
    // A refusal could still come after the file had been truncated, so the contents are compared
    // as well as the status.
    std::ifstream in(obj);
    // The extra parentheses keep this line from being parsed as a function declaration.
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, cubeObj);
    unlink(obj.c_str());
}
