// model-import on files nobody here wrote (Debian's assimp test models): each ends in a usable model or one line of
// reason with status 1, never a signal, a hang or a value that is not a finite number.
#include "support/BuildPaths.h"
#include "ModelInspector.h"
#include "support/ProgramRunner.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

const std::string corpus = "/usr/share/assimp/models/";

struct Outcome {
    ProgramResult result;
    bool usable = false;
    std::string inspection;
};

Outcome importOne(const std::string& path)
{
    const std::string output = "/tmp/dungeon-corpus-" + std::to_string(getpid()) + ".model";
    std::filesystem::remove(output);
    ProgramRunner import(runTreePath("model-import"), DUNGEON_RUN_DIR, {path, output, "--placement", "dragon", "--floor"});
    Outcome outcome;
    outcome.result = import.run(180.0);
    if (std::filesystem::exists(output)) {
        std::ostringstream report;
        outcome.usable = ModelInspector::inspect(output, report);
        outcome.inspection = report.str();
        std::filesystem::remove(output);
    }
    return outcome;
}

void expectCleanEnd(const Outcome& outcome)
{
    EXPECT_FALSE(outcome.result.timedOut);
    EXPECT_EQ(outcome.result.signal, 0);
    EXPECT_TRUE(outcome.result.exitStatus == 0 || outcome.result.exitStatus == 1) << outcome.result.exitStatus;
}

void expectRefusal(const Outcome& outcome, const std::string& says)
{
    expectCleanEnd(outcome);
    EXPECT_EQ(outcome.result.exitStatus, 1);
    EXPECT_EQ(outcome.result.out, "");
    EXPECT_EQ(outcome.result.err.rfind("model-import: ", 0), 0u) << outcome.result.err;
    EXPECT_NE(outcome.result.err.find(says), std::string::npos) << outcome.result.err;
    ASSERT_FALSE(outcome.result.err.empty());
    EXPECT_EQ(outcome.result.err.find('\n'), outcome.result.err.size() - 1) << outcome.result.err;
    EXPECT_EQ(outcome.inspection, "") << "a refused import leaves no file";
}

} // namespace

TEST(ImportCorpus, AHandfulPerFormatEndsUsableOrRefusedInOneLine)
{
    struct Case {
        const char* file;
        const char* says; // nullptr: imports to a usable model
    };
    const Case cases[] = {
        // Crashed inside the library's pre-transform step.
        {"RAW/WithColor.raw", nullptr},
        {"RAW/WithTexture.raw", nullptr},
        {"OpenGEX/camera.ogex", nullptr},
        {"OpenGEX/collada.ogex", nullptr},
        // Wrote zero-length, NaN or infinite normals.
        {"STL/Wuson.stl", nullptr},
        {"STL/Spider_binary.stl", nullptr},
        {"OBJ/spider.obj", nullptr},
        {"OBJ/number_formats.obj", "has any area"}, // its one triangle is a line
        {"OFF/invalid.off", "has any area"},
        {"LWO/LWO2/UglyVertexColors.lwo", nullptr},
        {"Q3D/earth.q3o", nullptr},
        {"glTF2/BoxBadNormals-glTF-Binary/BoxBadNormals.glb", nullptr},
        {"glTF2/BoxWithInfinites-glTF-Binary/BoxWithInfinites.glb", "not a finite number"},
        // A few of each common format.
        {"OBJ/box.obj", nullptr},
        {"glTF2/BoxTextured-glTF/BoxTextured.gltf", nullptr},
        {"FBX/box.fbx", nullptr},
        {"PLY/cube.ply", nullptr},
        {"Collada/duck.dae", nullptr},
        {"3DS/fels.3ds", nullptr},
        {"X/test.x", nullptr},
        {"AC/Wuson.ac", nullptr},
        {"BLEND/box.blend", nullptr},
        {"MD2/faerie.md2", nullptr},
        // A reader takes UTF-16 for a model of one point.
        {"ASE/ThreeCubesGreen_UTF16LE.ASE", "UTF-16"},
        // Refusals that once said nothing a user could act on.
        {"OBJ/box_UTF16BE.obj", "UTF-16"},
        {"Collada/cube_UTF16LE.dae", "save it as UTF-8"},
        {"PLY/points.ply", "holds no triangles"},
        {"JT/conrod.jt", "not a model format the import library knows"},
        {"FBX/transparentTest.fbx", "cannot be read as Autodesk FBX"},
        {"glTF2/RecursiveNodes/RecursiveNodes.gltf", "cannot be read as glTF"},
        {"invalid", "is a directory"},
        // Claims 353,535,235,358 vertices and grew the process without end.
        {"invalid/OutOfMemory.off", "claims more data than it holds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Outcome outcome = importOne(corpus + c.file);
        if (c.says != nullptr) {
            expectRefusal(outcome, c.says);
            continue;
        }
        expectCleanEnd(outcome);
        EXPECT_EQ(outcome.result.exitStatus, 0) << outcome.result.err;
        EXPECT_EQ(outcome.result.err, "");
        EXPECT_NE(outcome.result.out.find("on tile (7, 8)"), std::string::npos) << outcome.result.out;
        EXPECT_TRUE(outcome.usable) << outcome.inspection;
    }
}

// The folder of files made to break readers: empty ones, bad indices, a missing material, a runaway count.
TEST(ImportCorpus, EveryFileOfTheInvalidFolderEndsCleanly)
{
    for (const auto& entry : std::filesystem::directory_iterator(corpus + "invalid")) {
        if (entry.path().extension() == ".txt")
            continue;
        SCOPED_TRACE(entry.path().string());
        const Outcome outcome = importOne(entry.path().string());
        if (std::filesystem::file_size(entry.path()) == 0) {
            expectRefusal(outcome, "is empty (0 bytes)");
        } else if (outcome.result.exitStatus == 0) {
            expectCleanEnd(outcome);
            EXPECT_TRUE(outcome.usable) << outcome.inspection;
        } else {
            expectRefusal(outcome, entry.path().filename().string());
        }
    }
}
