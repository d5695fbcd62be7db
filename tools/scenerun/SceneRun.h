// The demo scene run by a tool: the program's own window and scene, a fixed seed, frames stepped by the caller.
#pragma once

#include "app/DemoScene.h"
#include "level/LevelDescription.h"
#include "picture/Picture.h"
#include "render/PassObserver.h"

#include <SDL.h>
#include <memory>

class Window;

class SceneRun {
public:
    // Opens the window on the current display, seeds the random generator and starts the scene, with or
    // without its route, on the given level (kept for the restarts) or the built-in one.
    explicit SceneRun(unsigned seed, bool withRoute = true, const level::LevelDescription* level = nullptr);
    // Tears the scene down before the context and the window, as the program does.
    ~SceneRun();

    SceneRun(const SceneRun&) = delete;
    SceneRun& operator=(const SceneRun&) = delete;

    // One frame of the scene with the given time step; the window's own events are drained and dropped.
    // With capture, the finished picture is kept, as it stands just before it is presented.
    void frame(float dt, bool capture = false);
    // Ends the scene and starts a new one on the same window and context, seeded afresh.
    void restartScene(unsigned seed, bool withRoute = true);
    // Ends the scene; the window and its context stay for the caller's own drawing.
    void endScene();

    // A key release as the event drain hands it to the scene.
    void releaseKey(SDL_Keycode key);
    // The picture of the last frame drawn with capture.
    const Picture& capturedFrame() const { return picture; }

    DemoScene& scene() { return *demo; }
    Window& window() { return *display; }

private:
    // Reads the window's back buffer when the overlay, the frame's last pass, is done, before the swap.
    class FrameGrabber : public PassObserver {
    public:
        explicit FrameGrabber(SceneRun& owner) : run(owner) {}
        void passBegins(RenderPass) override {}
        void passEnds(RenderPass pass) override;

    private:
        SceneRun& run;
    };

    void readBackBuffer();

    std::unique_ptr<Window> display;
    std::unique_ptr<DemoScene> demo;
    const level::LevelDescription* level;
    FrameGrabber grabber{*this};
    Picture picture;
};
