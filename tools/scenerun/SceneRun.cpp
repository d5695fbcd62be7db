// The demo scene run by a tool with a fixed seed and caller-stepped frames.
#include "SceneRun.h"

#include "app/Window.h"

#include <cstdlib>

SceneRun::SceneRun(unsigned seed, bool withRoute)
{
    display = std::make_unique<Window>();
    display->createWindow();
    display->createContext();
    // Tools run as fast as they can; a display without vertical sync simply refuses.
    SDL_GL_SetSwapInterval(0);
    restartScene(seed, withRoute);
}

void SceneRun::restartScene(unsigned seed, bool withRoute)
{
    demo.reset();
    srand(seed);
    demo = std::make_unique<DemoScene>(display.get(), withRoute);
}

void SceneRun::endScene()
{
    demo.reset();
}

SceneRun::~SceneRun()
{
    demo.reset();
    SDL_GL_DeleteContext(display->glContext);
    SDL_DestroyWindow(display->sdlWindow);
    SDL_Quit();
}

void SceneRun::frame(float dt, bool capture)
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    demo->setPassObserver(capture ? &grabber : nullptr);
    demo->frame(dt);
    demo->setPassObserver(nullptr);
}

void SceneRun::FrameGrabber::passEnds(RenderPass pass)
{
    if (pass == RenderPass::Overlay)
        run.readBackBuffer();
}

void SceneRun::releaseKey(SDL_Keycode key)
{
    SDL_Event event = {};
    event.type = SDL_KEYUP;
    event.key.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    demo->handleKeyUp(event);
}

void SceneRun::readBackBuffer()
{
    picture = Picture::readBackBuffer(display->width, display->height);
}
