// A real SDL window with an OpenGL 3.2 core context for the tests that need GL.
#include "support/GlTest.h"

#include "app/FrameStep.h"

#include <GL/glew.h>
#include <SDL.h>
#include <chrono>
#include <thread>

Window* GlTest::window = nullptr;

void GlTest::SetUpTestSuite()
{
    // A window that is already open is kept, so a second call does not leak it.
    if (window != nullptr)
        return;
    window = new Window();
    window->createWindow();
    window->createContext();
}

void GlTest::TearDownTestSuite()
{
    delete window;
    // Back to null, so that the next suite's set-up opens a new window instead of keeping a
    // deleted one.
    window = nullptr;
}

void GlTest::SetUp()
{
    // Each call hands back and clears one recorded error, so several may have to be drained.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window->width, window->height);
}

void GlTest::stepScene(DemoScene& scene, float dt, PassObserver* observer)
{
    FrameStep step(FrameStep::WindowKeys::Dropped);
    step.observer = observer;
    step.run(scene, dt);
}

bool GlTest::resizeWindow(int width, int height)
{
    SDL_SetWindowSize(window->sdlWindow, width, height);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        // Lets SDL take in the window system's answer to the resize; the events stay queued for
        // whoever polls next.
        SDL_PumpEvents();
        int w = 0;
        int h = 0;
        SDL_GL_GetDrawableSize(window->sdlWindow, &w, &h);
        if (w == width && h == height)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}
