// The whole level drawn by the real renderer: closed walls, warm torch light and the shadows it casts.
#include "game/Camera.h"
#include "game/Dungeon.h"
#include "game/SpellLight.h"
#include "game/TorchLight.h"
#include "gui/Canvas.h"
#include "gui/Hud.h"
#include "gui/Rectangle.h"
#include "particles/GlitterEffect.h"
#include "particles/ParticleSystem.h"
#include "particles/TorchFlames.h"
#include "readback/FrameReadback.h"
#include "render/GameRenderer.h"
#include "support/BuiltInLevel.h"
#include "support/GlTest.h"
#include "support/PictureFiles.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The scene as the demo composes it at start-up, with the level built once for the suite.
class DungeonPictureTest : public GlTest {
protected:
    static void SetUpTestSuite()
    {
        GlTest::SetUpTestSuite();
        scene = new Scene();
    }

    static void TearDownTestSuite()
    {
        delete scene;
        scene = nullptr;
        GlTest::TearDownTestSuite();
    }

    struct Scene {
        Scene()
        {
            renderer.init(window);
            dungeon.build(builtInLevel(), renderer.materialList(), renderer.meshList());
            hud.loadAssets();
            screenQuad = hud.createRectangle(-1.0f, -1.0f, 2.0f, 2.0f);
            screenQuad->setTextured(true);
            flames.addFlame(4.1f, 2.0f, 15.0f);
            glitter.placeAt(0.0f, 1.0f, 0.8f);

            torch.position = glm::vec4(4.0f, 2.0f, 15.0f, 1.0f);
            torch.color = glm::vec3(1.0f, 147.0f / 255.0f, 41.0f / 255.0f);
            torch.power = 4.5f;
            torch.basePower = 4.5f;
            spell.position = glm::vec4(0.0f, 1.8f, 0.0f, 1.0f);
            spell.color = glm::vec3(1.0f, 200.0f / 255.0f, 200.0f / 255.0f);
            spell.auxiliary = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
            fireball.position = glm::vec4(24.0f, 1.2f, 27.0f, 1.0f);
            fireball.color = glm::vec3(1.0f, 147.0f / 255.0f, 71.0f / 255.0f);
            fireball.power = 7.5f;
            fireball.basePower = 7.5f;
            lights = {&torch, &spell, &fireball};
        }

        GameRenderer renderer;
        game::Dungeon dungeon;
        gui::Hud hud;
        std::unique_ptr<gui::Rectangle> screenQuad;
        TorchFlames flames;
        GlitterEffect glitter;
        gui::Canvas canvas;
        std::vector<ParticleSystem*> particleSystems;
        game::TorchLight torch;
        game::SpellLight spell;
        game::TorchLight fireball;
        std::vector<game::ILight*> lights;
    };

    // Draws the level from the eye at position with (pitch, yaw, roll) in degrees and reads the shown picture back.
    static Picture view(const glm::vec3& position, const glm::vec3& rotation, const std::string& artefact)
    {
        Camera camera;
        camera.viewportWidth = window->width;
        camera.viewportHeight = window->height;
        camera.position = position;
        camera.rotation = rotation;
        // The first frame starts on the target that set-up left bound; the second shows what every later one does.
        for (int frame = 0; frame < 2; ++frame)
            scene->renderer.renderFrame(&camera, &scene->lights, &scene->flames, &scene->glitter,
                                        scene->screenQuad.get(), &scene->particleSystems, &scene->canvas);
        Picture picture = readback::framebuffer(window->width, window->height);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        saveArtefact(picture, artefact);
        return picture;
    }

    static Scene* scene;
};

DungeonPictureTest::Scene* DungeonPictureTest::scene = nullptr;

}

namespace {

int brightness(const Picture& picture, int x, int y)
{
    return (picture.at(x, y, 0) + picture.at(x, y, 1) + picture.at(x, y, 2)) / 3;
}

// Pixels where nothing at all was drawn: the cleared window showing through a hole in the level.
int countEmpty(const Picture& picture)
{
    int empty = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            empty += picture.at(x, y, 0) == 0 && picture.at(x, y, 1) == 0 && picture.at(x, y, 2) == 0 ? 1 : 0;
    return empty;
}

double meanChannel(const Picture& picture, int channel, int x0, int y0, int w, int h)
{
    double sum = 0.0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            sum += picture.at(x, y, channel);
    return sum / (static_cast<double>(w) * h);
}

struct Viewpoint {
    const char* name;
    glm::vec3 position;
    // Pitch, yaw and roll in degrees; yaw 0 looks along +z, yaw -90 along +x.
    glm::vec3 rotation;
};

}

TEST_F(DungeonPictureTest, EveryViewInsideIsClosedByWallsFloorCeilingAndPillars)
{
    // The spell light at the eye shows the parts of the level that the torch does not reach.
    scene->spell.power = 4.5f;
    const Viewpoint views[] = {
        {"level_start", {0.0f, 1.2f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {"level_start_back", {0.0f, 1.2f, 0.0f}, {0.0f, 180.0f, 0.0f}},
        {"level_torch_corridor", {6.0f, 1.2f, 3.0f}, {0.0f, 90.0f, 0.0f}},
        {"level_second_torch", {5.6f, 1.5f, 1.9f}, {0.0f, 45.0f, 0.0f}},
        {"level_column_three", {9.0f, 1.2f, 3.0f}, {0.0f, 0.0f, 0.0f}},
        {"level_long_row", {3.0f, 1.2f, 12.0f}, {0.0f, -90.0f, 0.0f}},
        {"level_long_row_back", {24.0f, 1.2f, 12.0f}, {0.0f, 90.0f, 0.0f}},
        {"level_dragon_hall", {21.0f, 1.2f, 18.0f}, {0.0f, 0.0f, 0.0f}},
        {"level_last_corner", {24.0f, 1.2f, 27.0f}, {0.0f, 45.0f, 0.0f}},
    };
    for (const Viewpoint& v : views) {
        SCOPED_TRACE(v.name);
        scene->spell.position = glm::vec4(v.position, 1.0f);
        const Picture picture = view(v.position, v.rotation, v.name);
        EXPECT_LE(countEmpty(picture), 20);
        EXPECT_GT(picture.meanBrightness(0, 0, picture.width, picture.height), 15.0);
    }

    // Without the back wall of the start tile and its pillar the same view shows the void: the check sees holes.
    const std::vector<Mesh*> all = scene->renderer.meshList();
    game::Tile* start = scene->dungeon.firstTile;
    auto& meshes = scene->renderer.meshList();
    for (int i = 1; i <= 2; ++i)
        meshes.erase(std::find(meshes.begin(), meshes.end(), &start->instances[i]));
    scene->spell.position = glm::vec4(0.0f, 1.2f, 0.0f, 1.0f);
    const Picture holed = view({0.0f, 1.2f, 0.0f}, {0.0f, 180.0f, 0.0f}, "level_start_back_without_wall");
    meshes = all;
    EXPECT_GT(countEmpty(holed), 100000);
    scene->spell.power = 0.0f;
}

TEST_F(DungeonPictureTest, TheWallTorchLightsTheTreasureWarmly)
{
    scene->spell.power = 0.0f;
    const Viewpoint views[] = {
        {"level_treasure_through_portcullis", {3.0f, 1.2f, 12.0f}, {0.0f, 0.0f, 0.0f}},
        {"level_gold_under_the_torch", {3.0f, 1.2f, 15.0f}, {55.0f, 180.0f, 0.0f}},
    };
    for (const Viewpoint& v : views) {
        SCOPED_TRACE(v.name);
        const Picture lit = view(v.position, v.rotation, v.name);
        scene->torch.power = 0.0f;
        const Picture unlit = view(v.position, v.rotation, std::string(v.name) + "_torch_out");
        scene->torch.power = 4.5f;
        // The middle of the picture: the far wall and the gold behind the bars, or the gold and the floor around it.
        const int x0 = 440, y0 = 250, w = 400, h = 400;
        const double red = meanChannel(lit, 0, x0, y0, w, h);
        const double blue = meanChannel(lit, 2, x0, y0, w, h);
        EXPECT_GT(lit.meanBrightness(x0, y0, w, h), 20.0);
        EXPECT_GT(red, 1.8 * blue);
        // Without the torch only the dim fill that keeps unlit stone readable is left.
        EXPECT_LT(unlit.meanBrightness(x0, y0, w, h), 0.4 * lit.meanBrightness(x0, y0, w, h));
    }
}

TEST_F(DungeonPictureTest, TheTorchHolderAndThePortcullisBarsCastShadows)
{
    scene->spell.power = 0.0f;
    game::Tile* gate = game::findTile(scene->dungeon.firstTile, 1, 4);
    game::Tile* treasury = game::findTile(scene->dungeon.firstTile, 1, 5);
    const struct {
        Viewpoint view;
        Mesh* caster;
        int minimumShadow;
    } cases[] = {
        {{"level_shadow_portcullis", {3.0f, 1.8f, 11.2f}, {-35.0f, 0.0f, 0.0f}}, gate->props[0].get(), 5000},
        {{"level_shadow_holder", {3.5f, 1.7f, 13.9f}, {0.0f, -45.0f, 0.0f}}, treasury->props[0].get(), 1500},
    };
    auto& meshes = scene->renderer.meshList();
    const std::vector<Mesh*> all = meshes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view.name);
        const std::string name = c.view.name;
        const Picture with = view(c.view.position, c.view.rotation, name);
        meshes.erase(std::find(meshes.begin(), meshes.end(), c.caster));
        const Picture without = view(c.view.position, c.view.rotation, name + "_without");
        meshes = {c.caster};
        const Picture alone = view(c.view.position, c.view.rotation, name + "_alone");
        meshes = all;

        // Shadow: a lit surface that the caster darkens without covering it in the picture.
        Picture shadowMap = with;
        int shadowed = 0;
        const int margin = 3;
        for (int y = margin; y < with.height - margin; ++y) {
            for (int x = margin; x < with.width - margin; ++x) {
                bool covered = false;
                for (int dy = -margin; dy <= margin && !covered; ++dy)
                    for (int dx = -margin; dx <= margin && !covered; ++dx)
                        covered = brightness(alone, x + dx, y + dy) > 0;
                const bool shadow = !covered && brightness(without, x, y) > 25 &&
                                    brightness(with, x, y) * 4 < brightness(without, x, y) * 3;
                shadowed += shadow ? 1 : 0;
                const uint8_t shown = shadow ? 255 : (covered ? 80 : 0);
                for (int channel = 0; channel < 3; ++channel)
                    shadowMap.rgba[(static_cast<size_t>(y) * with.width + x) * 4 + channel] = shown;
            }
        }
        saveArtefact(shadowMap, name + "_cast");
        EXPECT_GT(shadowed, c.minimumShadow);
    }
}
