// One turn of the frame loop: the window's events, then the scene's frame.
#include "app/FrameStep.h"

#include "app/DemoScene.h"

bool FrameStep::run(DemoScene& scene, float dt)
{
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            open = false;
        else if (event.type == SDL_KEYUP)
            keyReleased(scene, event);
        else if (event.type == SDL_KEYDOWN && event.key.repeat == 0)
            keyPressed(scene, event);
        else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            focusLost(scene);
    }
    // The drawable's size is asked in every frame, as the page's canvas changes size without an event; a drag that
    // sends many sizes in one frame has the targets remade once, for the last.
    scene.fitWindow();
    eventsDrained();
    scene.setPassObserver(observer);
    scene.frame(dt);
    scene.setPassObserver(nullptr);
    return open;
}

void FrameStep::keyReleased(DemoScene& scene, const SDL_Event& event)
{
    if (keys == WindowKeys::ToScene)
        scene.handleKeyUp(event);
}

void FrameStep::keyPressed(DemoScene& scene, const SDL_Event& event)
{
    if (keys == WindowKeys::ToScene)
        scene.handleKeyDown(event);
}

void FrameStep::focusLost(DemoScene& scene)
{
    if (keys == WindowKeys::ToScene)
        scene.focusLost();
}
