// One turn of the frame loop: the window's events, then the scene's frame.
#include "app/FrameStep.h"

#include "app/DemoScene.h"

bool FrameStep::run(DemoScene& scene, float dt)
{
    bool open = true;
    bool resized = false;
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
        else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            resized = true;
    }
    // A drag sends many sizes in one frame; the targets are remade once, for the last.
    if (resized)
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
