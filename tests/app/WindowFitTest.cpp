// A scene whose window changed size draws, and F12 reads, exactly what a scene made at that size does: the view, the
// scene and bloom targets and the overlay all follow the drawable.
#include "app/DemoScene.h"
#include "app/Screenshot.h"
#include "render/GameRenderer.h"

#include "support/GlTest.h"
#include "support/PictureFiles.h"

#include <SDL.h>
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
        SDL_Event release = {};
        release.type = SDL_KEYUP;
        release.key.keysym.sym = SDLK_w;
        scene->handleKeyUp(release);
        for (int i = 0; i < 60; ++i)
            scene->update(1.0f / 60.0f);
        return scene;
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
    EXPECT_EQ(resized->getRenderer().targetWidth, c.width);
    EXPECT_EQ(resized->getRenderer().targetHeight, c.height);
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

}
