// The program's run inside a page: start-up and teardown as in the native entry, frames one browser turn each.
#include "PageRun.h"

#include "app/DemoScene.h"
#include "app/FrameStep.h"
#include "platform/Window.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

bool positiveSeconds(const char* text, float& seconds)
{
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(value) || !(value > 0.0f))
        return false;
    seconds = value;
    return true;
}

bool unsignedNumber(const char* text, unsigned& number)
{
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (end == text || *end != '\0' || text[0] == '-' || value > 0xFFFFFFFFul)
        return false;
    number = static_cast<unsigned>(value);
    return true;
}

} // namespace

bool parsePageOptions(int argc, char** argv, PageOptions& options, const char*& rejected)
{
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        rejected = argument;
        if (std::strncmp(argument, "dt=", 3) == 0) {
            if (!positiveSeconds(argument + 3, options.fixedStep))
                return false;
        } else if (std::strncmp(argument, "seed=", 5) == 0) {
            if (!unsignedNumber(argument + 5, options.seed))
                return false;
            options.seeded = true;
        } else if (std::strncmp(argument, "stop=", 5) == 0) {
            if (!positiveSeconds(argument + 5, options.stopAfter))
                return false;
        } else {
            return false;
        }
    }
    rejected = nullptr;
    return true;
}

PageRun::PageRun(const PageOptions& pageOptions)
    : options(pageOptions), clock(SDL_GetPerformanceFrequency()), previous(0)
{
    srand(options.seeded ? options.seed : static_cast<unsigned>(time(nullptr)));

    window = std::make_unique<Window>();
    window->createWindow();
    window->createContext();

    scene = std::make_unique<DemoScene>(window.get());

    // At a fixed step the stop falls on the frame that the native film writes for that moment.
    if (options.stopAfter > 0.0f && options.fixedStep > 0.0f)
        lastFrame = std::max(1L, std::lround(options.stopAfter / options.fixedStep));
    previous = SDL_GetPerformanceCounter();
}

PageRun::~PageRun()
{
    scene.reset();
    window.reset();
}

void PageRun::frame()
{
    if (stopped || quit)
        return;
    const uint64_t now = SDL_GetPerformanceCounter();
    const float dt = options.fixedStep > 0.0f ? options.fixedStep : clock.secondsBetween(previous, now);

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
