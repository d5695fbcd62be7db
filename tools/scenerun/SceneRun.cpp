// The demo scene run by a tool with a fixed seed and caller-stepped frames.
#include "SceneRun.h"

#include "app/FrameStep.h"
#include "platform/Window.h"

#include <cstdlib>

SceneRun::SceneRun(unsigned seed, bool withRoute, const level::LevelDescription* played)
    : level(played)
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
    demo = std::make_unique<DemoScene>(display.get(), withRoute, level);
}

void SceneRun::endScene()
{
    demo.reset();
}

SceneRun::~SceneRun()
{
    demo.reset();
    display.reset();
}

void SceneRun::frame(float dt, bool capture)
{
    FrameStep step(FrameStep::WindowKeys::Dropped);
    step.observer = capture ? &grabber : nullptr;
    step.run(*demo, dt);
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
