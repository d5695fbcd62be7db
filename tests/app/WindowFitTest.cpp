// A scene whose window changed size draws, and F12 reads, exactly what a scene made at that size does: the view, the
// scene and bloom targets and the overlay all follow the drawable, the free walk's compass and light bar keep to the
// window's right-hand corners, with the compass's letters apart, its map, help and pause notice to its middle, and a
// message to its place in the drawable.
#include "app/DemoScene.h"
#include "app/Screenshot.h"
#include "app/MapOverlay.h"
#include "app/SceneOverlays.h"
#include "game/Camera.h"
#include "game/Player.h"
#include "game/WalkCheck.h"
#include "gui/Compass.h"
#include "level/LevelFile.h"
#include "gui/TextLabel.h"
#include "render/GameRenderer.h"

#include "support/GlTest.h"
#include "support/LabelInk.h"
#include "support/PictureFiles.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

struct SizeCase {
    const char* name;
    int width;
    int height;
};

void PrintTo(const SizeCase& c, std::ostream* out)
{
    *out << c.name;
}

// A box of pixels, right and bottom exclusive, in picture rows from the top.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool empty() const { return right <= left; }
    double centreX() const { return (left + right) * 0.5; }
    double centreY() const { return (top + bottom) * 0.5; }
};

std::ostream& operator<<(std::ostream& out, const Box& box)
{
    return out << "[" << box.left << ", " << box.right << ") x [" << box.top << ", " << box.bottom << ")";
}

template <typename Test>
Box boxWhere(const Picture& picture, Test test)
{
    Box box{picture.width, picture.height, 0, 0};
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (!test(x, y))
                continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box;
}

// The pixels of one colour of the HUD's opaque quads, which nothing in the dungeon shows.
Box boxOfColour(const Picture& picture, uint8_t r, uint8_t g, uint8_t b)
{
    return boxWhere(picture, [&](int x, int y) {
        const uint8_t* p = picture.pixel(x, y);
        return p[0] == r && p[1] == g && p[2] == b;
    });
}

Box boxOfChange(const Picture& before, const Picture& after)
{
    return boxWhere(before, [&](int x, int y) {
        return !std::equal(before.pixel(x, y), before.pixel(x, y) + 3, after.pixel(x, y));
    });
}

// The map, shown over the walk, lies whole in the window: its panel, its whole title within the panel, and the
// square of the tile underfoot.
void expectMapFits(const DemoScene& scene, const Picture& withMap)
{
    const MapOverlay& map = scene.getOverlays().getMap();
    const PixelBox panel = overlayBox(map, withMap.height);
    EXPECT_GE(panel.left, 0);
    EXPECT_GE(panel.top, 0);
    EXPECT_LE(panel.right, withMap.width);
    EXPECT_LE(panel.bottom, withMap.height);
    EXPECT_EQ(glyphsWithoutInk(map.getTitle(), withMap), std::vector<size_t>{}) << map.getTitle().getText();
    for (const gui::Control* glyph : map.getTitle().children) {
        const PixelBox box = overlayBox(*glyph, withMap.height);
        EXPECT_TRUE(box.left >= panel.left && box.right <= panel.right) << map.getTitle().getText();
    }
    const float half = map.getCellSize() * 0.5f;
    const float x = map.tileCentreX(static_cast<float>(scene.getPlayer().column));
    const float y = pictureRow(map.tileCentreY(static_cast<float>(scene.getPlayer().row)), withMap.height);
    EXPECT_TRUE(x - half >= panel.left && x + half <= panel.right && y - half >= panel.top && y + half <= panel.bottom)
        << "the tile underfoot at " << x << ", " << y;
}

// The map's panel darkens the lit walk behind it to a sixteenth, so that the map stays readable over a fireball.
void expectMapPanelDarkens(const DemoScene& scene, const Picture& walk, const Picture& withMap)
{
    const MapOverlay& map = scene.getOverlays().getMap();
    const PixelBox panel = overlayBox(map, withMap.height);
    // The strip of the panel left of the title's first letter, below its top margin, holds only the panel.
    const PixelBox first = overlayBox(*map.getTitle().children.front(), withMap.height);
    int brightest = 0;
    size_t washedOut = 0;
    for (int py = first.bottom; py < panel.bottom - 2; ++py) {
        for (int px = panel.left + 2; px < first.left - 4; ++px) {
            for (int channel = 0; channel < 3; ++channel) {
                const int behind = walk.at(px, py, channel);
                brightest = std::max(brightest, behind);
                washedOut += withMap.at(px, py, channel) > behind / 16 + 3;
            }
        }
    }
    EXPECT_EQ(washedOut, 0u);
    // Else the walk behind is too dark for the panel's darkening to show.
    EXPECT_GT(brightest, 40);
}

class WindowFit : public GlTest, public testing::WithParamInterface<SizeCase> {
protected:
    void TearDown() override
    {
        resizeWindow(1280, 800);
        window->readDrawableSize();
    }

    // A walk of one's own, a second in: a step onto the tile of the first message, which stays on screen, and the
    // portcullis ahead glowing in the torchlight beyond.
    static std::unique_ptr<DemoScene> sceneWithGlowAndText()
    {
        srand(1);
        auto scene = std::make_unique<DemoScene>(window, false);
        release(*scene, SDLK_w);
        for (int i = 0; i < 60; ++i)
            scene->update(1.0f / 60.0f);
        return scene;
    }

    static void release(DemoScene& scene, SDL_Keycode key)
    {
        SDL_Event event = {};
        event.type = SDL_KEYUP;
        event.key.keysym.sym = key;
        scene.handleKeyUp(event);
    }

    // The frame as F12 takes it.
    static Picture shoot(DemoScene& scene)
    {
        Screenshot shot(*window);
        scene.setPassObserver(&shot);
        scene.render();
        scene.setPassObserver(nullptr);
        const std::string path = "/tmp/dungeon-window-fit-" + std::to_string(getpid());
        std::string written;
        std::string problem;
        EXPECT_TRUE(shot.write(path, written, problem)) << problem;
        const Picture picture = loadPicture(written);
        std::filesystem::remove_all(path);
        return picture;
    }
};

TEST_P(WindowFit, ResizedSceneDrawsAsOneMadeAtThatSize)
{
    const SizeCase& c = GetParam();
    std::unique_ptr<DemoScene> resized = sceneWithGlowAndText();
    // Drawn once at the start size, so that the targets have held a frame before they are remade.
    shoot(*resized);
    ASSERT_TRUE(resizeWindow(c.width, c.height));
    resized->fitWindow();
    EXPECT_EQ(resized->getRenderer().getTargetWidth(), c.width);
    EXPECT_EQ(resized->getRenderer().getTargetHeight(), c.height);
    // The view keeps its height's field and takes the drawable's shape.
    const glm::mat4& projection = resized->getCamera()->getProjection();
    EXPECT_FLOAT_EQ(projection[1][1] / projection[0][0], static_cast<float>(c.width) / static_cast<float>(c.height));
    const Picture fitted = shoot(*resized);
    resized.reset();
    saveArtefact(fitted, std::string("window_fit_") + c.name + "_resized");

    std::unique_ptr<DemoScene> made = sceneWithGlowAndText();
    const Picture fresh = shoot(*made);
    made.reset();
    saveArtefact(fresh, std::string("window_fit_") + c.name + "_made_so");

    ASSERT_EQ(fitted.width, c.width);
    ASSERT_EQ(fitted.height, c.height);
    EXPECT_EQ(differingPixels(fitted, fresh), 0u);
    // The lit dungeon with its message, not an empty frame; a pixel or two may fall on a dark wall.
    if (c.width > 64) {
        EXPECT_GT(fitted.meanBrightness(0, 0, fitted.width, fitted.height), 2.0);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Smaller, of another shape, larger than the screen; and one pixel, where the bloom's half-size quarter is empty.
const SizeCase sizeCases[] = {
    {"Half", 640, 400},
    {"TwiceAsWide", 1000, 500},
    {"Larger", 1600, 1000},
    {"OddSized", 1023, 641},
    {"OnePixel", 1, 1},
};

INSTANTIATE_TEST_SUITE_P(Sizes, WindowFit, testing::ValuesIn(sizeCases),
                         [](const testing::TestParamInfo<SizeCase>& test) { return std::string(test.param.name); });

class OverlayFit : public WindowFit {};

TEST_P(OverlayFit, CompassAndBarKeepToTheCornersAndThePanelsToTheMiddle)
{
    const SizeCase& c = GetParam();
    srand(1);
    DemoScene scene(window, false);
    // The spell, cast and lit, brings out the light bar and lights the corridor behind the panels.
    release(scene, SDLK_l);
    for (int i = 0; i < 250; ++i)
        scene.update(1.0f / 60.0f);
    ASSERT_LT(scene.getPlayer().lightClock, game::Player::spellLightSeconds);
    ASSERT_TRUE(resizeWindow(c.width, c.height));
    scene.fitWindow();
    ASSERT_EQ(scene.getRenderer().getTargetWidth(), c.width);
    const std::string prefix = std::string("overlay_fit_") + c.name;
    const Picture walk = shoot(scene);
    saveArtefact(walk, prefix + "_walk");
    ASSERT_EQ(walk.width, c.width);
    ASSERT_EQ(walk.height, c.height);

    // The compass is a 64-pixel box 16 pixels in from the top-right corner; its needle, the only red, lies inside.
    const Box needle = boxOfColour(walk, 196, 30, 30);
    ASSERT_FALSE(needle.empty()) << "no compass needle";
    EXPECT_GE(needle.left, c.width - 80) << needle;
    EXPECT_LE(needle.right, c.width - 16) << needle;
    EXPECT_GE(needle.top, 16) << needle;
    EXPECT_LE(needle.bottom, 80) << needle;
    // The bar's fill, the only yellow, starts 2 pixels inside its 200 x 14 frame 16 pixels from the bottom-right.
    const Box fill = boxOfColour(walk, 250, 250, 40);
    ASSERT_FALSE(fill.empty()) << "no light bar";
    EXPECT_EQ(fill.left, c.width - 214) << fill;
    EXPECT_LE(fill.right, c.width - 18) << fill;
    EXPECT_GT(fill.right, c.width - 30) << "the light has run down" << fill;
    EXPECT_EQ(fill.top, c.height - 28) << fill;
    EXPECT_EQ(fill.bottom, c.height - 18) << fill;

    // Each panel changes the frame about the window's middle; the picture is not updated between the shots.
    struct Panel {
        const char* name;
        SDL_Keycode key;
        int least;
    };
    for (const Panel& panel : {Panel{"map", SDLK_m, 200}, Panel{"help", SDLK_F1, 400}}) {
        SCOPED_TRACE(panel.name);
        release(scene, panel.key);
        const Picture withPanel = shoot(scene);
        saveArtefact(withPanel, prefix + "_" + panel.name);
        const Box shown = boxOfChange(walk, withPanel);
        release(scene, panel.key);
        ASSERT_FALSE(shown.empty());
        EXPECT_NEAR(shown.centreX(), c.width * 0.5, 1.0) << shown;
        EXPECT_NEAR(shown.centreY(), c.height * 0.5, 1.0) << shown;
        EXPECT_GT(shown.right - shown.left, panel.least) << shown;
        EXPECT_GE(shown.left, 0);
        EXPECT_GE(shown.top, 0);
        if (panel.key == SDLK_m) {
            expectMapFits(scene, withPanel);
            expectMapPanelDarkens(scene, walk, withPanel);
        }
    }
    // The pause notice stands near the top, about the middle.
    release(scene, SDLK_p);
    const Picture paused = shoot(scene);
    saveArtefact(paused, prefix + "_paused");
    const Box notice = boxOfChange(walk, paused);
    ASSERT_FALSE(notice.empty());
    EXPECT_NEAR(notice.centreX(), c.width * 0.5, 40.0) << notice;
    EXPECT_GE(notice.top, 30) << notice;
    EXPECT_LE(notice.bottom, 80) << notice;

    // Turned to the south, the needle's N stands at the foot of the compass, over its caption: both show, apart.
    release(scene, SDLK_p);
    for (int turn = 0; turn < 2; ++turn) {
        release(scene, SDLK_d);
        scene.update(1.0f / 60.0f);
        for (int i = 0; i < 120 && scene.getPlayer().moving; ++i)
            scene.update(1.0f / 60.0f);
    }
    const gui::Compass& compass = *scene.getOverlays().getCompass();
    ASSERT_EQ(compass.getFacing().getText(), "facing S");
    const Picture south = shoot(scene);
    saveArtefact(south, prefix + "_compass_south");
    EXPECT_EQ(glyphsWithoutInk(compass.getNorth(), south), std::vector<size_t>{});
    EXPECT_EQ(glyphsWithoutInk(compass.getFacing(), south), std::vector<size_t>{});
    const PixelBox north = overlayBox(*compass.getNorth().children.front(), south.height);
    const PixelBox letter = overlayBox(*compass.getFacing().children.back(), south.height);
    EXPECT_TRUE(north.apartFrom(letter, 8));
    EXPECT_LE(letter.right, c.width);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(OverlayFit, MessageKeepsItsPlaceInTheDrawable)
{
    const SizeCase& c = GetParam();
    std::unique_ptr<DemoScene> scene = sceneWithGlowAndText();
    ASSERT_TRUE(resizeWindow(c.width, c.height));
    scene->fitWindow();
    const Picture picture = shoot(*scene);
    saveArtefact(picture, std::string("overlay_fit_") + c.name + "_message");
    // The text's white ink, in the lower left where the message and its hint stand; the compass's letters are above.
    const Box text = boxWhere(picture, [&](int x, int y) {
        const uint8_t* p = picture.pixel(x, y);
        return x < c.width * 3 / 4 && y > c.height / 2 && p[0] > 240 && p[1] > 240 && p[2] > 240;
    });
    ASSERT_FALSE(text.empty());
    // The level puts the message at x 320 and y 620 of the 1280 x 800 window: a quarter across, and 31/40 down
    // to the top of its line, where the glyphs' ink begins a little lower.
    EXPECT_NEAR(text.left, 320.0 * c.width / 1280.0, 4.0) << text;
    EXPECT_NEAR(text.top, 620.0 * c.height / 800.0 + 6.0, 6.0) << text;
}

// The start size, where the overlays stand where they always stood; smaller, where the compass fell off before; and
// twice as wide as high; all within the virtual screen, which is of the start size and draws nothing beyond it.
const SizeCase overlaySizeCases[] = {
    {"StartSize", 1280, 800},
    {"Smaller", 800, 500},
    {"TwiceAsWide", 1200, 600},
};

INSTANTIATE_TEST_SUITE_P(Sizes, OverlayFit, testing::ValuesIn(overlaySizeCases),
                         [](const testing::TestParamInfo<SizeCase>& test) { return std::string(test.param.name); });

class MapFit : public WindowFit {};

TEST_P(MapFit, TheLoopsMapAndItsTitleFitThePanelAndTheWindow)
{
    const SizeCase& c = GetParam();
    level::LevelDescription loop;
    ASSERT_TRUE(level::LevelFile::load("assets/levels/loop.lua", loop, game::WalkCheck::warn));
    srand(1);
    DemoScene scene(window, false, &loop);
    ASSERT_TRUE(resizeWindow(c.width, c.height));
    scene.fitWindow();
    scene.update(1.0f / 60.0f);
    release(scene, SDLK_m);
    scene.update(1.0f / 60.0f);
    const Picture withMap = shoot(scene);
    saveArtefact(withMap, std::string("map_fit_loop_") + c.name);
    ASSERT_EQ(withMap.width, c.width);
    expectMapFits(scene, withMap);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MapFit, testing::ValuesIn(overlaySizeCases, overlaySizeCases + 2),
                         [](const testing::TestParamInfo<SizeCase>& test) { return std::string(test.param.name); });

}
