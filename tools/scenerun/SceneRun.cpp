// The demo scene run by a tool with a fixed seed and caller-stepped frames.
#include "SceneRun.h"

#include "app/FrameStep.h"
#include "platform/Window.h"

#include <GL/glew.h>
#include <cstdlib>
#include <vector>

SceneRun::SceneRun(unsigned seed, bool withRoute)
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
    demo = std::make_unique<DemoScene>(display.get(), withRoute);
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
    const int width = display->width;
    const int height = display->height;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = bottomUp.data() + static_cast<size_t>(height - 1 - y) * width * 4;
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = image.pixel(x, y);
            pixel[0] = row[x * 4];
            pixel[1] = row[x * 4 + 1];
            pixel[2] = row[x * 4 + 2];
            pixel[3] = 255;
        }
    }
    picture = std::move(image);
}
