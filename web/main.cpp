// The page's entry: the options from the page's address, then the run, its frames driven by the browser.
#define SDL_MAIN_HANDLED
#include "PageRun.h"

#include <SDL.h>
#include <cstdio>
#include <emscripten.h>
#include <memory>

namespace {

std::unique_ptr<PageRun> run;

void frame()
{
    run->frame();
    if (!run->ended())
        return;
    emscripten_cancel_main_loop();
    run.reset();
    exit(0);
}

} // namespace

int main(int argc, char** argv)
{
    SDL_SetMainReady();
    PageOptions options;
    const char* rejected = nullptr;
    if (!parsePageOptions(argc, argv, options, rejected)) {
        printf("Page option not understood: %s\n", rejected);
        return 1;
    }
    run = std::make_unique<PageRun>(options);
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}
