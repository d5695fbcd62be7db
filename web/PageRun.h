// The program's run inside a page: the same window and scene, each frame handed out by the browser.
#pragma once

#include "PageKeys.h"
#include "PageOptions.h"
#include "app/FrameClock.h"
#include "level/LevelDescription.h"

#include <cstdint>
#include <memory>

class DemoScene;
class Window;
union SDL_Event;

class PageRun {
public:
    // Reads and checks the level before the window; a fault in it ends the run with its lines.
    explicit PageRun(const PageOptions& options);
    ~PageRun();

    PageRun(const PageRun&) = delete;
    PageRun& operator=(const PageRun&) = delete;

    // One turn of the frame loop; once stopped, a turn draws nothing and the canvas keeps the last frame.
    void frame();
    // Whether the loop ended as the native one does, so that the page may tear the scene down.
    bool ended() const { return quit; }

    // What the page says of the sound, as the event it is told: "sound waiting" for the first key or click,
    // "sound on", or "sound off" when muted or when the browser gives no device.
    const char* sound() const;

    // After the end: the scene goes, the window and its context stay for the next one.
    void endScene();
    // While ended: whether a key or a button was released since the last turn.
    bool restartAsked();
    // A new scene with the same options, its clock and frame count from zero.
    void restart();
    // After the tab was hidden: the next frame measures its time from now, not from before the pause.
    void resumeClock();
    // A measured frame time counts a quarter of a second at most, so that a stall does not throw the walk forward.
    void clampFrameTime();

private:
    std::unique_ptr<DemoScene> makeScene();
    // Called by SDL as it queues each event, inside the browser's handler of the key event it came from.
    static int keyQueued(void* run, SDL_Event* event);

    PageOptions options;
    // The run's seed, which the sound draws its choices from as the effects draw theirs from rand().
    unsigned seed;
    level::LevelDescription level;
    std::unique_ptr<Window> window;
    std::unique_ptr<DemoScene> scene;
    // The last scene's keys: while ended, they are still the walk's.
    PageKeys keys;
    FrameClock clock;
    uint64_t previous;
    long framesDrawn = 0;
    long lastFrame = 0;
    double elapsed = 0.0;
    bool stopped = false;
    bool quit = false;
    bool gestured = false;
};
