// The program's run inside a page: the same window and scene, each frame handed out by the browser.
#pragma once

#include "app/FrameClock.h"

#include <cstdint>
#include <memory>

class DemoScene;
class Window;

// What the page's address may fix: dungeon.html?dt=0.0166667&seed=1&stop=10.5
struct PageOptions {
    // Seconds per frame; 0 measures each frame as the native loop does.
    float fixedStep = 0.0f;
    bool seeded = false;
    unsigned seed = 0;
    // Seconds of the route after which the frames stop and the last one stays; 0 runs on.
    float stopAfter = 0.0f;
};

// Reads name=value arguments; false names the first one it does not understand.
bool parsePageOptions(int argc, char** argv, PageOptions& options, const char*& rejected);

class PageRun {
public:
    explicit PageRun(const PageOptions& options);
    ~PageRun();

    PageRun(const PageRun&) = delete;
    PageRun& operator=(const PageRun&) = delete;

    // One turn of the frame loop; once stopped, a turn draws nothing and the canvas keeps the last frame.
    void frame();
    // Whether the loop ended as the native one does, so that the page may tear the run down.
    bool ended() const { return quit; }

private:
    PageOptions options;
    std::unique_ptr<Window> window;
    std::unique_ptr<DemoScene> scene;
    FrameClock clock;
    uint64_t previous;
    long framesDrawn = 0;
    long lastFrame = 0;
    double elapsed = 0.0;
    bool stopped = false;
    bool quit = false;
};
