// F12's screenshot of the real scene: the PNG holds the presented frame, and a failure to write says why.
#include "app/DemoScene.h"
#include "app/Screenshot.h"

#include "support/GlTest.h"
#include "support/Screenshot.h"

#include <GL/glew.h>
#include <SDL_image.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <unistd.h>

namespace {

class ScreenshotTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        srand(1);
        scene = std::make_unique<DemoScene>(window);
        directory = "/tmp/dungeon-screenshots-" + std::to_string(getpid());
        std::filesystem::remove_all(directory);
    }
    void TearDown() override
    {
        scene.reset();
        std::filesystem::remove_all(directory);
    }

    // Half a second into the route, taken by the screenshot as it is drawn.
    void drawWatched(Screenshot& shot)
    {
        for (int i = 0; i < 30; ++i)
            scene->update(1.0f / 60.0f);
        scene->setPassObserver(&shot);
        scene->render();
        scene->setPassObserver(nullptr);
    }

    std::unique_ptr<DemoScene> scene;
    std::string directory;
};

TEST_F(ScreenshotTest, PngHoldsTheFrameAsPresented)
{
    Screenshot shot(window->width, window->height);
    drawWatched(shot);
    std::string path;
    std::string problem;
    ASSERT_TRUE(shot.write(directory + "/nested", path, problem)) << problem;
    EXPECT_EQ(path.rfind(directory + "/nested/", 0), 0u) << path;
    EXPECT_EQ(path.substr(path.size() - 4), ".png");

    // The same state drawn again and read back from the window.
    scene->render();
    scene->render();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    const Picture expected = readPicture(window->width, window->height);
    saveArtefact(expected, "screenshot_frame_read_back");

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(rgba->w, 1280);
    ASSERT_EQ(rgba->h, 800);
    Picture written;
    written.width = rgba->w;
    written.height = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        written.rgba.insert(written.rgba.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    saveArtefact(written, "screenshot_written");
    size_t differing = 0;
    for (size_t i = 0; i < written.rgba.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            differing += written.rgba[i + c] != expected.rgba[i + c];
    EXPECT_EQ(differing, 0u);
    // The picture is the lit dungeon with its message, not an empty buffer.
    EXPECT_GT(written.meanBrightness(0, 0, 1280, 800), 2.0);
}

TEST_F(ScreenshotTest, ShotsInOneSecondKeepTheirOwnFiles)
{
    Screenshot shot(window->width, window->height);
    drawWatched(shot);
    std::set<std::string> paths;
    for (int i = 0; i < 3; ++i) {
        std::string path;
        std::string problem;
        ASSERT_TRUE(shot.write(directory, path, problem)) << problem;
        paths.insert(path);
    }
    EXPECT_EQ(paths.size(), 3u);
    for (const std::string& path : paths)
        EXPECT_GT(std::filesystem::file_size(path), 1000u) << path;
}

TEST_F(ScreenshotTest, FailureToWriteSaysWhy)
{
    Screenshot shot(window->width, window->height);
    drawWatched(shot);
    std::ofstream(directory) << "a file where the directory should be";
    std::string path;
    std::string problem;
    EXPECT_FALSE(shot.write(directory, path, problem));
    EXPECT_EQ(problem, "cannot make " + directory + ": Not a directory");

    // A directory that cannot be written to, unless the tests run as root, whom nothing stops.
    std::filesystem::remove(directory);
    std::filesystem::create_directory(directory);
    std::filesystem::permissions(directory, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (geteuid() != 0) {
        EXPECT_FALSE(shot.write(directory, path, problem));
        EXPECT_EQ(problem, "cannot write " + path + ": Permission denied");
    }
    std::filesystem::permissions(directory, std::filesystem::perms::owner_all);
}

}
