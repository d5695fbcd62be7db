// One turn of the frame loop, the same for the program, the page, the scene runner and the GL tests.
#pragma once

#include <SDL.h>

class DemoScene;
class PassObserver;

class FrameStep {
public:
    // Whether the window's key releases reach the scene; a tool or a test that steers the scene itself drops them.
    enum class WindowKeys { ToScene, Dropped };

    explicit FrameStep(WindowKeys windowKeys = WindowKeys::ToScene) : keys(windowKeys) {}
    virtual ~FrameStep() = default;

    // Drains the window's events, fits the scene to a drawable whose size changed, then updates, draws and presents
    // the scene's frame of dt with `observer` watching its passes. Returns false when the window was asked to close.
    bool run(DemoScene& scene, float dt);

    // Watches the next frame's passes; null watches none.
    PassObserver* observer = nullptr;

protected:
    // A key release, a key press that is not the keyboard's own repeat, and the window's loss of the keyboard, from
    // the window's events; the scene has them unless the keys are dropped.
    virtual void keyReleased(DemoScene& scene, const SDL_Event& event);
    virtual void keyPressed(DemoScene& scene, const SDL_Event& event);
    virtual void focusLost(DemoScene& scene);
    // Every event is drained and the frame is about to be drawn.
    virtual void eventsDrained() {}

private:
    WindowKeys keys;
};
