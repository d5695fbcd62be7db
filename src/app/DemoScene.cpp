// The demo scene: start-up, per-frame work and teardown.
#include "app/DemoScene.h"

#include "app/Window.h"

#include <GL/glew.h>

DemoScene::DemoScene(Window* window)
    : window(window)
{
}

DemoScene::~DemoScene() = default;

void DemoScene::handleKeyUp(const SDL_Event& event)
{
    if (event.key.keysym.sym == SDLK_ESCAPE)
        quit = true;
}

void DemoScene::frame(float dt)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window->sdlWindow);
}

bool DemoScene::quitRequested() const
{
    return quit;
}
