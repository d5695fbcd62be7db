// Models from files nobody here wrote, one authored Y up and one with -Z up, imported in place of the dragon with --up and
// --floor, stand upright on the floor of its tile when the route reaches it.
#include "ModelImporter.h"
#include "ModelWriter.h"
#include "RunTreeCopy.h"

#include "app/DemoScene.h"
#include "game/Camera.h"
#include "readback/FrameReadback.h"
#include "support/GlTest.h"
#include "support/PictureFiles.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

const float frameTime = 1.0f / 60.0f;
// The frame of the README's dragon picture: the eye faces the statue's tile from the corridor.
const int framesToTheDragon = 1020;
// The figure stands on four legs: upright it is far longer than it is high.
const float height = 0.76f;

struct Frame {
    Picture picture;
    int floorRow = 0; // where the floor under the statue's centre meets the screen, from the top
    int topRow = 0;   // where a point `height` above it does
    int centreColumn = 0;
};

// The route run with the dragon's file replaced, in a copy of the run tree, up to the statue's frame.
Frame filmDragonTile(const Window& window, const std::vector<uint8_t>& dragonFile)
{
    RunTreeCopy tree(".");
    tree.replace("assets/model/dragon_statue.model", dragonFile);
    char here[4096];
    EXPECT_NE(getcwd(here, sizeof here), nullptr);
    EXPECT_EQ(chdir(tree.directory().c_str()), 0);
    srand(1);
    auto scene = std::make_unique<DemoScene>(const_cast<Window*>(&window));
    for (int n = 0; n < framesToTheDragon; ++n)
        scene->update(frameTime);
    // The swap may leave the frame before last in the back buffer, so the same state is drawn twice.
    scene->render();
    scene->render();
    Frame frame;
    frame.picture = readback::backBuffer(window.width, window.height);
    Camera& camera = *scene->getCamera();
    const glm::mat4 viewProjection = camera.getProjection() * camera.view;
    const auto toScreen = [&](const glm::vec3& world) {
        const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
        return glm::vec2((clip.x / clip.w * 0.5f + 0.5f) * window.width, (0.5f - clip.y / clip.w * 0.5f) * window.height);
    };
    frame.floorRow = static_cast<int>(toScreen({21.0f, 0.0f, 24.0f}).y);
    frame.topRow = static_cast<int>(toScreen({21.0f, height, 24.0f}).y);
    frame.centreColumn = static_cast<int>(toScreen({21.0f, 0.0f, 24.0f}).x);
    scene.reset();
    EXPECT_EQ(chdir(here), 0);
    return frame;
}

std::vector<uint8_t> importedDragon(const std::string& file, const char* up, std::string& sizeLine)
{
    ImportOptions options;
    options.up = *ModelImporter::upRotation(up);
    options.scale = 0.5;
    options.floor = true;
    options.placement = ModelPlacement::find("dragon");
    std::string error;
    const std::optional<ImportedModel> model = ModelImporter::import("/usr/share/assimp/models/" + file, options, error);
    EXPECT_TRUE(model) << error;
    if (!model)
        return {};
    sizeLine = options.placement->describe(model->storedLow, model->storedHigh);
    return encodeModel(model->file);
}

} // namespace

class ImportedModelPictureTest : public GlTest {};

TEST_F(ImportedModelPictureTest, YUpAndZUpModelsStandUprightOnTheDragonsTile)
{
    // Without the statue: one triangle of no area at the tile's centre.
    ModelFile nothing;
    nothing.meshes.push_back(singleMaterialMesh("nothing", std::vector<ModelVertex>(3), {0, 1, 2}, ""));
    const Frame empty = filmDragonTile(*window, encodeModel(nothing));
    saveArtefact(empty.picture, "imported_dragon_tile_empty");

    const struct {
        const char* file;
        const char* up;
    } cases[] = {{"STL/Wuson.stl", "y"}, {"AC/Wuson.ac", "-z"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string sizeLine;
        const std::vector<uint8_t> bytes = importedDragon(c.file, c.up, sizeLine);
        ASSERT_FALSE(bytes.empty());
        EXPECT_NE(sizeLine.find("0.76 m high (y), 1.62 m deep (z)"), std::string::npos) << sizeLine;
        const Frame frame = filmDragonTile(*window, bytes);
        saveArtefact(frame.picture, std::string("imported_dragon_tile_up_") + c.up);

        // The model's pixels: where the frame differs from the empty tile's.
        int top = frame.picture.height;
        int bottom = -1;
        long above = 0;
        long below = 0;
        for (int y = 0; y < frame.picture.height; ++y)
            for (int x = 0; x < frame.picture.width; ++x) {
                int difference = 0;
                for (int channel = 0; channel < 3; ++channel)
                    difference = std::max(difference, std::abs(frame.picture.at(x, y, channel) -
                                                               empty.picture.at(x, y, channel)));
                if (difference < 48 || std::abs(x - frame.centreColumn) > frame.picture.width / 4)
                    continue;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                (y <= frame.floorRow ? above : below) += 1;
            }
        const int standing = frame.floorRow - frame.topRow;
        ASSERT_GT(standing, 50) << "the tile is in view";
        // Upright: the model reaches its full height above the floor line, and almost all of it is above that line.
        EXPECT_NEAR(top, frame.topRow, standing / 8) << "floor row " << frame.floorRow;
        EXPECT_GT(above, 20 * below) << above << " pixels above the floor line, " << below << " below";
        EXPECT_GT(bottom, frame.floorRow - standing / 8);
    }
}
