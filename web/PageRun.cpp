// The program's run inside a page: start-up and teardown as in the native entry, frames one browser turn each.
#include "PageRun.h"

#include "app/DemoScene.h"
#include "app/FrameStep.h"
#include "app/SceneSound.h"
#include "game/WalkCheck.h"
#include "level/ContainedLevel.h"
#include "platform/Window.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <string>

namespace {

// Slower than four frames a second the walk slows down rather than jumps: a longer gap was a pause or a stall.
constexpr double longestFrameSeconds = 0.25;

// A key or a click waiting for the scene, whose handlers take it from the queue in this frame.
bool gestureQueued()
{
    return SDL_HasEvents(SDL_KEYDOWN, SDL_KEYUP) || SDL_HasEvents(SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP) ||
           SDL_HasEvent(SDL_FINGERDOWN);
}

// The page leaves every key to the browser unless told, while the key's event is handled, that the walk takes it.
EM_JS(void, takeKeyFromBrowser, (), {
    if (Module.takeKey)
        Module.takeKey();
});

} // namespace

PageRun::PageRun(const PageOptions& pageOptions)
    : options(pageOptions),
      seed(pageOptions.seeded ? pageOptions.seed : static_cast<unsigned>(time(nullptr))),
      clock(SDL_GetPerformanceFrequency()),
      previous(0)
{
    if (!level::ContainedLevel::load("assets/levels/" + options.level + ".lua", level, game::WalkCheck::warn))
        std::exit(1);
    srand(seed);

    window = std::make_unique<Window>();
    // SDL gives the document the window's title; the tab keeps the page's own.
    const std::string title = emscripten_get_window_title();
    window->createWindow();
    emscripten_set_window_title(title.c_str());
    window->createContext();

    scene = makeScene();
    SDL_AddEventWatch(keyQueued, this);

    // At a fixed step the stop falls on the frame that the native film writes for that moment.
    if (options.stopAfter > 0.0f && options.fixedStep > 0.0f)
        lastFrame = std::max(1L, std::lround(options.stopAfter / options.fixedStep));
    previous = SDL_GetPerformanceCounter();
}

PageRun::~PageRun()
{
    SDL_DelEventWatch(keyQueued, this);
    scene.reset();
    window.reset();
}

void PageRun::frame()
{
    if (stopped || quit)
        return;
    const uint64_t now = SDL_GetPerformanceCounter();
    const float dt = options.fixedStep > 0.0f ? options.fixedStep : clock.secondsBetween(previous, now);
    // A browser lets a page play only once the visitor has pressed a key or clicked; opened before, the device would
    // hold every sound of the walk so far and play them all at once.
    gestured = gestured || gestureQueued();
    if (gestured)
        scene->getSound().openDevice();

    FrameStep step;
    const bool running = step.run(*scene, dt);
    ++framesDrawn;
    elapsed += dt;

    if (!running || scene->quitRequested()) {
        quit = true;
        return;
    }
    previous = now;
    stopped = lastFrame > 0 ? framesDrawn >= lastFrame : options.stopAfter > 0.0f && elapsed >= options.stopAfter;
    if (stopped) {
        printf("Stopped after frame %ld\n", framesDrawn);
        fflush(stdout);
    }
}

void PageRun::endScene()
{
    scene.reset();
}

bool PageRun::restartAsked()
{
    bool asked = false;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        asked = asked || event.type == SDL_KEYUP || event.type == SDL_MOUSEBUTTONUP;
    return asked;
}

const char* PageRun::sound() const
{
    const SceneSound& sound = scene->getSound();
    return sound.waiting() ? "sound waiting" : sound.silent() ? "sound off" : "sound on";
}

std::unique_ptr<DemoScene> PageRun::makeScene()
{
    const auto output = options.mute ? SceneSound::Output::Silent : SceneSound::Output::Deferred;
    auto made = std::make_unique<DemoScene>(window.get(), options.withRoute, &level, output, seed);
    keys.bind(made->boundKeys());
    return made;
}

int PageRun::keyQueued(void* run, SDL_Event* event)
{
    if ((event->type == SDL_KEYDOWN || event->type == SDL_KEYUP) &&
        static_cast<PageRun*>(run)->keys.taken(event->key.keysym.sym))
        takeKeyFromBrowser();
    return 0;
}

void PageRun::restart()
{
    // A key or a click asked for the new scene, so its sound may start with it.
    gestured = true;
    scene = makeScene();
    framesDrawn = 0;
    elapsed = 0.0;
    stopped = false;
    quit = false;
    resumeClock();
}

void PageRun::resumeClock()
{
    previous = SDL_GetPerformanceCounter();
}

void PageRun::clampFrameTime()
{
    const auto longest = static_cast<uint64_t>(longestFrameSeconds * static_cast<double>(SDL_GetPerformanceFrequency()));
    const uint64_t now = SDL_GetPerformanceCounter();
    if (now - previous > longest)
        previous = now - longest;
}
