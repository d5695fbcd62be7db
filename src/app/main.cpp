// The program's entry: the window first, then the scene, the timed frame loop, and the orderly end.
#define SDL_MAIN_HANDLED
#include "app/CommandLine.h"
#include "app/DemoScene.h"
#include "app/FrameClock.h"
#include "app/FrameStep.h"
#include "app/Screenshot.h"
#include "app/WalkRecorder.h"
#include "level/LevelFile.h"
#include "platform/Window.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

namespace {

// The program's turn of the loop: F12 asks for a screenshot of the frame; a recording keeps the scene's keys.
class ProgramFrame : public FrameStep {
public:
    ProgramFrame(Screenshot& shot, WalkRecorder* walkRecorder) : screenshot(shot), recorder(walkRecorder) {}

    bool screenshotWanted = false;

protected:
    void keyReleased(DemoScene& scene, const SDL_Event& event) override
    {
        if (event.key.keysym.sym == SDLK_F12) {
            screenshotWanted = true;
            return;
        }
        scene.handleKeyUp(event);
        if (recorder)
            recorder->keyReleased(event.key.keysym.sym);
    }

    // The frame is on record before it is drawn, so that a crash while drawing it keeps it.
    void eventsDrained() override
    {
        if (recorder)
            recorder->endFrame();
        observer = screenshotWanted ? &screenshot : nullptr;
    }

private:
    Screenshot& screenshot;
    WalkRecorder* recorder;
};

} // namespace

int runDungeon(int argc, char** argv)
{
    SDL_SetMainReady();

    bool withoutRoute = false;
    bool overwrite = false;
    std::string recordPath;
    CommandLine commandLine("dungeon", "A first-person walk through a small torch-lit dungeon (run in the run tree).");
    commandLine.options().add_flag("--no-route", withoutRoute, "walk only by the keys: the built-in route is not queued");
    commandLine.options()
        .add_option("--record", recordPath, "write the walk into FILE as it is played, for dungeon-film --replay")
        ->type_name("FILE");
    commandLine.options().add_flag("--overwrite", overwrite, "let --record replace a file that is no walk recording");
    std::string levelPath;
    CommandLine::addLevelOption(commandLine.options(), levelPath);
    if (const std::optional<int> status = commandLine.parse(argc, argv))
        return *status;
    if (commandLine.options().count("--record") > 0 && recordPath.empty())
        return commandLine.refuse("--record needs a file name");

    // The level is read and checked before anything else is made, so that a broken one costs nothing.
    level::LevelDescription level;
    if (!level::LevelFile::load(levelPath, level))
        return 1;

    const unsigned seed = static_cast<unsigned>(time(nullptr));
    srand(seed);

    // The file is made before the window, so that a recording that cannot be written costs no start-up.
    std::unique_ptr<WalkRecorder> recorder;
    if (!recordPath.empty()) {
        recorder = std::make_unique<WalkRecorder>();
        std::string problem;
        if (!recorder->open(recordPath, overwrite, problem)) {
            fprintf(stderr, "dungeon: cannot write %s: %s\n", recordPath.c_str(), problem.c_str());
            return 1;
        }
    }

    auto window = std::make_unique<Window>();
    window->createWindow();
    window->createContext();

    // A replay seeds the generator right before its scene; so does a recorded walk, in case the window drew from it.
    if (recorder)
        srand(seed);
    auto scene = std::make_unique<DemoScene>(window.get(), !withoutRoute, &level);
    if (recorder)
        recorder->writeHeader(seed, !withoutRoute, scene->boundKeys(), level.name, level.textHash);
    Screenshot screenshot(window->width, window->height);
    ProgramFrame step(screenshot, recorder.get());

    const FrameClock clock(SDL_GetPerformanceFrequency());
    uint64_t previous = SDL_GetPerformanceCounter();
    for (;;) {
        const uint64_t now = SDL_GetPerformanceCounter();
        const float dt = clock.secondsBetween(previous, now);

        if (recorder)
            recorder->beginFrame(dt);
        step.screenshotWanted = false;
        const bool running = step.run(*scene, dt);
        if (step.screenshotWanted) {
            std::string path;
            std::string problem;
            if (screenshot.write("screenshots", path, problem))
                printf("Screenshot saved as %s\n", path.c_str());
            else
                printf("Screenshot not saved: %s\n", problem.c_str());
            fflush(stdout);
        }

        if (!running || scene->quitRequested())
            break;
        previous = now;
    }

    scene.reset();
    window.reset();

    if (recorder) {
        std::string problem;
        if (!recorder->finish(problem)) {
            fprintf(stderr, "dungeon: the walk could not all be written to %s: %s\n", recordPath.c_str(), problem.c_str());
            return 1;
        }
    }
    return 0;
}

int main(int argc, char** argv)
{
    return CommandLine::runGuarded("dungeon", runDungeon, argc, argv);
}
