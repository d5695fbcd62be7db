// A real SDL window with an OpenGL 3.2 core context for the tests that need GL.
#include "support/GlTest.h"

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
    if (window == nullptr)
        return;
    SDL_GL_DeleteContext(window->glContext);
    SDL_DestroyWindow(window->sdlWindow);
    SDL_Quit();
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
