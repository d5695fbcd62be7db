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
    }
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
