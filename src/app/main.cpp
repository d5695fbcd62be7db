// The program's entry: the window first, then the scene, the timed frame loop, and the orderly end.
#define SDL_MAIN_HANDLED
#include "app/DemoScene.h"
#include "app/FrameClock.h"
#include "app/FrameStep.h"
#include "app/Screenshot.h"
#include "app/WalkRecorder.h"
#include "cli/CommandLine.h"
#include "game/WalkCheck.h"
#include "level/ContainedLevel.h"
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

// The program's turn of the loop: F12 asks for a screenshot of the frame, F11 and Alt+Enter switch between the window
// and the full screen; a recording keeps the scene's keys.
class ProgramFrame : public FrameStep {
public:
    ProgramFrame(Window& programWindow, Screenshot& shot, WalkRecorder* walkRecorder)
        : window(programWindow), screenshot(shot), recorder(walkRecorder)
    {
    }

    bool screenshotWanted = false;

protected:
    void keyReleased(DemoScene& scene, const SDL_Event& event) override
    {
        const SDL_Keycode key = event.key.keysym.sym;
        if (key == SDLK_F12) {
            screenshotWanted = true;
            return;
        }
        if (key == SDLK_F11) {
            window.toggleFullscreen();
            return;
        }
        // The Enter of Alt+Enter dismisses no message.
        if (key == SDLK_RETURN && enterIsTheWindows) {
            enterIsTheWindows = false;
            return;
        }
        scene.handleKeyUp(event);
        if (recorder)
            recorder->keyReleased(event.key.keysym.sym);
    }

    void keyPressed(DemoScene& scene, const SDL_Event& event) override
    {
        const SDL_Keycode key = event.key.keysym.sym;
        // Alt+Enter acts when Enter goes down, as the two keys of a chord are let go in either order.
        if (key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0) {
            window.toggleFullscreen();
            enterIsTheWindows = true;
            return;
        }
        if (key == SDLK_F12 || key == SDLK_F11)
            return;
        scene.handleKeyDown(event);
        if (recorder)
            recorder->keyPressed(key);
    }

    void focusLost(DemoScene& scene) override
    {
        scene.focusLost();
        if (recorder)
            recorder->focusLost();
    }

    // The frame is on record before it is drawn, so that a crash while drawing it keeps it.
    void eventsDrained() override
    {
        if (recorder)
            recorder->endFrame();
        observer = screenshotWanted ? &screenshot : nullptr;
    }

private:
    Window& window;
    Screenshot& screenshot;
    WalkRecorder* recorder;
    bool enterIsTheWindows = false;
};

} // namespace

int runDungeon(int argc, char** argv)
{
    SDL_SetMainReady();

    bool withoutRoute = false;
    bool overwrite = false;
    bool mute = false;
    std::string recordPath;
    CommandLine commandLine("dungeon", "A first-person walk through a small torch-lit dungeon (run in the run tree).");
    commandLine.options().add_flag("--no-route", withoutRoute, "walk only by the keys: the built-in route is not queued");
    commandLine.options()
        .add_option("--record", recordPath, "write the walk into FILE as it is played, for dungeon-film --replay")
        ->type_name("FILE");
    commandLine.options().add_flag("--overwrite", overwrite, "let --record replace a file that is no walk recording");
    std::string levelPath;
    CommandLine::addLevelOption(commandLine.options(), levelPath, level::LevelFile::builtInPath);
    commandLine.options().add_flag("--mute", mute, "play no sound and open no audio device");
    if (const std::optional<int> status = commandLine.parse(argc, argv))
        return *status;
    if (commandLine.options().count("--record") > 0 && recordPath.empty())
        return commandLine.refuse("--record needs a file name");

    // The level is read and checked before anything else is made, so that a broken one costs nothing.
    level::LevelDescription level;
    if (!level::ContainedLevel::load(levelPath, level, game::WalkCheck::warn))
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
    auto scene = std::make_unique<DemoScene>(window.get(), !withoutRoute, &level,
                                             mute ? SceneSound::Output::Silent : SceneSound::Output::Live, seed);
    if (recorder)
        recorder->writeHeader(seed, !withoutRoute, scene->boundKeys(), level.name, level.textHash, scene->walkRules());
    Screenshot screenshot(*window);
    ProgramFrame step(*window, screenshot, recorder.get());

    const FrameClock clock(SDL_GetPerformanceFrequency());
    uint64_t previous = SDL_GetPerformanceCounter();
    // Counted as a replay counts them, so that a screenshot's line names its frame and time in the replay.
    long frameNumber = 0;
    double walkSeconds = 0.0;
    for (;;) {
        const uint64_t now = SDL_GetPerformanceCounter();
        const float dt = clock.secondsBetween(previous, now);
        ++frameNumber;
        walkSeconds += dt;

        if (recorder)
            recorder->beginFrame(dt);
        step.screenshotWanted = false;
        const bool running = step.run(*scene, dt);
        if (step.screenshotWanted) {
            std::string path;
            std::string problem;
            if (screenshot.write("screenshots", path, problem))
                printf("Screenshot saved as %s (frame %ld, %.3f s)\n", path.c_str(), frameNumber, walkSeconds);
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
