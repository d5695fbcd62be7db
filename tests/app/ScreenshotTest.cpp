// F12's screenshot of the real scene: the PNG holds the presented frame, and a failure to write says why.
#include "app/DemoScene.h"
#include "app/Screenshot.h"
#include "readback/FrameReadback.h"

#include "support/GlTest.h"
#include "support/PictureFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <csignal>
#include <set>
#include <sys/resource.h>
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
    Screenshot shot(*window);
    drawWatched(shot);
    std::string path;
    std::string problem;
    ASSERT_TRUE(shot.write(directory + "/nested", path, problem)) << problem;
    EXPECT_EQ(path.rfind(directory + "/nested/", 0), 0u) << path;
    EXPECT_EQ(path.substr(path.size() - 4), ".png");

    // The same state drawn again and read back from the window.
    scene->render();
    scene->render();
    const Picture expected = readback::backBuffer(window->width, window->height);
    saveArtefact(expected, "screenshot_frame_read_back");

    const Picture written = loadPicture(path);
    ASSERT_EQ(written.width, 1280);
    ASSERT_EQ(written.height, 800);
    saveArtefact(written, "screenshot_written");
    EXPECT_EQ(differingPixels(written, expected), 0u);
    // The picture is the lit dungeon with its message, not an empty buffer.
    EXPECT_GT(written.meanBrightness(0, 0, 1280, 800), 2.0);
}

TEST_F(ScreenshotTest, ShotsInOneSecondKeepTheirOwnFiles)
{
    Screenshot shot(*window);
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

// A disk that fills while the picture is written: the write fails, says why and leaves no cut-short file behind.
TEST_F(ScreenshotTest, FullDiskIsNoSavedScreenshot)
{
    Screenshot shot(*window);
    drawWatched(shot);
    std::filesystem::create_directory(directory);
    struct rlimit before = {};
    getrlimit(RLIMIT_FSIZE, &before);
    const sighandler_t previous = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    std::string path;
    std::string problem;
    const bool written = shot.write(directory, path, problem);
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(problem, "cannot write " + path + ": File too large");
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ScreenshotTest, FailureToWriteSaysWhy)
{
    Screenshot shot(*window);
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
