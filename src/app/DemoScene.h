// The demo: every object of the walk through the dungeon, made at start-up, run each frame and torn down in order.
#pragma once

#include <SDL.h>

class Window;

class DemoScene {
public:
    // The scene's start-up; the window and its GL context exist already.
    explicit DemoScene(Window* window);
    // The scene's teardown, while the GL context still exists.
    ~DemoScene();

    DemoScene(const DemoScene&) = delete;
    DemoScene& operator=(const DemoScene&) = delete;

    // Every key release of the frame's event drain.
    void handleKeyUp(const SDL_Event& event);
    // The scene's work for one frame: updates, choreography, then the frame is drawn and presented.
    void frame(float dt);
    // Set once the quit key was released; the loop ends after the frame.
    bool quitRequested() const;

private:
    Window* window;
    bool quit = false;
};
