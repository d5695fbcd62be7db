// Every level shipped in assets/levels/ walked by its route in process, under an uneven clock: the route runs to its
// last command and the view at its end is another than at its start. Only those two frames are drawn.
#include "app/DemoScene.h"
#include "game/Player.h"
#include "game/WalkCheck.h"
#include "level/LevelFile.h"
#include "readback/FrameReadback.h"
#include "support/GlTest.h"
#include "support/PictureFiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using LevelRoutes = GlTest;

namespace {

// The scene as its updates left it; the swap may leave the frame before last in the back buffer, and drawing changes
// nothing of the scene, so it is drawn twice.
Picture drawnPicture(DemoScene& scene, const Window& window)
{
    scene.render();
    scene.render();
    return readback::backBuffer(window.width, window.height);
}

}

TEST_F(LevelRoutes, EveryShippedRouteRunsToItsLastCommandAndMovesTheView)
{
    std::vector<std::string> paths;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("assets/levels")) {
        if (entry.path().extension() == ".lua")
            paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    ASSERT_GE(paths.size(), 3u);
    const float unevenTimes[] = {1.0f / 30.0f, 1.0f / 144.0f, 1.0f / 60.0f, 1.0f / 45.0f};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        level::LevelDescription level;
        ASSERT_TRUE(level::LevelFile::load(path, level, game::WalkCheck::warn));
        ASSERT_TRUE(level.route.present && level.route.runsByDefault) << "the program shows the level by its route";
        srand(1);
        DemoScene scene(window, true, &level);
        const game::Player& player = scene.getPlayer();
        const size_t length = player.commandQueue.size();
        scene.update(unevenTimes[0]);
        const Picture first = drawnPicture(scene, *window);

        // A route stuck behind a message would run until the limit.
        float seconds = 0.0f;
        for (size_t i = 1; seconds < 120.0f && !(player.commandQueue.empty() && !player.moving); ++i) {
            scene.update(unevenTimes[i % 4]);
            seconds += unevenTimes[i % 4];
        }
        EXPECT_TRUE(player.commandQueue.empty())
            << "ran " << length - player.commandQueue.size() << " of its " << length << " commands in 120 s";
        const Picture last = drawnPicture(scene, *window);
        const std::string name = std::filesystem::path(path).stem().string();
        saveArtefact(first, "level_route_" + name + "_first");
        saveArtefact(last, "level_route_" + name + "_last");
        EXPECT_GT(differingPixels(first, last), first.rgba.size() / 4 / 20) << "the view hardly changed";
    }
}
