// A real SDL window with an OpenGL 3.2 core context for the tests that need GL.
#include "support/GlTest.h"

#include "app/FrameStep.h"

#include <GL/glew.h>

Window* GlTest::window = nullptr;

void GlTest::SetUpTestSuite()
{
    if (window != nullptr)
        return;
    window = new Window();
    window->createWindow();
    window->createContext();
}

void GlTest::TearDownTestSuite()
{
    delete window;
    window = nullptr;
}

void GlTest::SetUp()
{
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
