// The one SDL window with its OpenGL 3.2 core context.
#include "app/Window.h"

#include <GL/glew.h>
#include <cstdio>
#include <cstdlib>

namespace {

// Without a context GL has no strings to give, and printf is not to be handed a null pointer for "%s".
const char* glText(GLenum name)
{
    const GLubyte* text = glGetString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "(null)";
}

} // namespace

void sdlFatal(const char* message)
{
    printf("%s: %s\n", message, SDL_GetError());
    fflush(stdout);
    SDL_Quit();
    exit(1);
}

void checkSdlError(int line)
{
    const char* error = SDL_GetError();
    if (*error != '\0') {
        printf("SDL Error: %s\n", error);
        printf(" + line: %i\n", line);
        SDL_ClearError();
    }
}

Window::Window()
    : sdlWindow(nullptr), glContext(nullptr), width(0), height(0)
{
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
        sdlFatal("Unable to initialize SDL");
}

void Window::createWindow()
{
    width = 1280;
    height = 800;

    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
#ifdef __EMSCRIPTEN__
    // The browser offers OpenGL ES 3.0 as WebGL 2 and no desktop profile.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, 1);

    sdlWindow = SDL_CreateWindow("Hello GL", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 1280, 800, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (sdlWindow == nullptr)
        sdlFatal("Unable to create window");
    checkSdlError(__LINE__);
}

void Window::createContext()
{
    // A failed context is not tested here: it surfaces as GLEW's failure below.
    glContext = SDL_GL_CreateContext(sdlWindow);
    checkSdlError(__LINE__);

#ifdef __EMSCRIPTEN__
    // Without GLEW to notice it, a page that got no WebGL 2 context fails as the desktop does without GL 3.2.
    if (glContext == nullptr) {
        printf("GLEW_Error: Missing GL version\n");
        fflush(stdout);
        exit(255);
    }
#endif
    SDL_GL_SetSwapInterval(1);

    printf("GL_VERSION: %s\n", glText(GL_VERSION));
    printf("GL_SHADER_VERISON: %s\n", glText(GL_SHADING_LANGUAGE_VERSION));

#ifndef __EMSCRIPTEN__
    glewExperimental = GL_TRUE;
    const GLenum result = glewInit();
    if (result != GLEW_OK) {
        printf("GLEW_Error: %s\n", glewGetErrorString(result));
        fflush(stdout);
        exit(255);
    }
    // GLEW's start-up asks a core context for its extension string the old way; drop that one expected error.
    glGetError();
#endif
    fflush(stdout);
}
