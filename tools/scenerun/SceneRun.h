// The demo scene run by a tool: the program's own window and scene, a fixed seed, frames stepped by the caller.
#pragma once

#include "app/DemoScene.h"
#include "image/Image.h"

#include <SDL.h>
#include <memory>

class Window;

class SceneRun {
public:
    // Opens the window on the current display, seeds the random generator and starts the scene.
    explicit SceneRun(unsigned seed);
    // Tears the scene down before the context and the window, as the program does.
    ~SceneRun();

    SceneRun(const SceneRun&) = delete;
    SceneRun& operator=(const SceneRun&) = delete;

    // One frame of the scene with the given time step; the window's own events are drained and dropped.
    void frame(float dt);
    // A key release as the event drain hands it to the scene.
    void releaseKey(SDL_Keycode key);
    // The frame just presented. Mesa's software rasteriser swaps by copying, so the back buffer still holds it.
    Image presentedFrame() const;

    DemoScene& scene() { return *demo; }
    Window& window() { return *display; }

private:
    std::unique_ptr<Window> display;
    std::unique_ptr<DemoScene> demo;
};
