// The page's entry: the options from the page's address, then the run, its frames driven by the browser.
#define SDL_MAIN_HANDLED
#include "PageRun.h"

#include <SDL.h>
#include <cstdio>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <memory>
#include <string>

namespace {

std::unique_ptr<PageRun> run;
bool ended = false;

// The shell page shows what the run is doing: "started" after the first frame, "ended" and "restarted", and what the
// sound is doing.
EM_JS(void, tellPage, (const char* what), {
    if (Module.onPageEvent)
        Module.onPageEvent(UTF8ToString(what));
});

// The quit action leaves the page open: the scene goes, and a key or a click brings a new one.
void endOrRestart()
{
    if (!ended) {
        run->endScene();
        ended = true;
        tellPage("ended");
    } else if (run->restartAsked()) {
        run->restart();
        ended = false;
        tellPage("restarted");
    }
}

void frame()
{
    static bool shown = false;
    if (ended || run->ended()) {
        endOrRestart();
        return;
    }
    static std::string soundTold;
    run->clampFrameTime();
    run->frame();
    if (!shown) {
        shown = true;
        tellPage("started");
    }
    if (!run->ended() && soundTold != run->sound()) {
        soundTold = run->sound();
        tellPage(soundTold.c_str());
    }
}

// SDL's Web Audio context, once the first key or click has made it: suspended, it plays nothing and asks the mixer for
// nothing, and resumed, the loops go on where they were.
EM_JS(void, holdSound, (bool held), {
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state !== 'closed')
        held ? audio.suspend() : audio.resume();
});

// A hidden tab draws nothing and is silent; back in view, the walk and its sound go on from where they were.
EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*)
{
    holdSound(event->hidden);
    if (event->hidden) {
        emscripten_pause_main_loop();
    } else {
        run->resumeClock();
        emscripten_resume_main_loop();
    }
    return EM_FALSE;
}

} // namespace

int main(int argc, char** argv)
{
    SDL_SetMainReady();
    PageOptions options;
    const char* rejected = nullptr;
    std::vector<const char*> ignored;
    const bool understood = parsePageOptions(argc, argv, options, rejected, ignored);
    for (const char* argument : ignored)
        printf("Page option ignored: %s\n", argument);
    if (!understood) {
        printf("Page option not understood: %s\n", rejected);
        return 1;
    }
    run = std::make_unique<PageRun>(options);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}
