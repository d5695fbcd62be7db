// The program's entry: the window first, then the scene, the timed frame loop, and the orderly end.
#define SDL_MAIN_HANDLED
#include "app/DemoScene.h"
#include "app/FrameClock.h"
#include "app/Window.h"

#include <SDL.h>
#include <cstdlib>
#include <ctime>
#include <memory>

int main(int argc, char** argv)
{
    SDL_SetMainReady();
    srand(time(nullptr));

    auto window = std::make_unique<Window>();
    window->createWindow();
    window->createContext();

    auto scene = std::make_unique<DemoScene>(window.get());

    const FrameClock clock(SDL_GetPerformanceFrequency());
    uint64_t previous = SDL_GetPerformanceCounter();
    bool running = true;
    for (;;) {
        const uint64_t now = SDL_GetPerformanceCounter();
        const float dt = clock.secondsBetween(previous, now);

        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT)
                running = false;
            else if (event.type == SDL_KEYUP)
                scene->handleKeyUp(event);
        }

        scene->frame(dt);

        if (!running || scene->quitRequested())
            break;
        previous = now;
    }

    scene.reset();
    SDL_GL_DeleteContext(window->glContext);
    SDL_DestroyWindow(window->sdlWindow);
    SDL_Quit();
    window.reset();
    return 0;
}
