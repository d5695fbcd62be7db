// The one SDL window with its GL context.
#include "platform/Window.h"

#include "base/SdlFatal.h"
#include "platform/GlDialect.h"
#include "platform/WindowSize.h"

#include <GL/glew.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace {

// Without a context GL has no strings to give, and printf is not to be handed a null pointer for "%s".
const char* glText(GLenum name)
{
    const GLubyte* text = glGetString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "(null)";
}

// A desktop window's drawable is SDL's. The page lays its canvas out in CSS pixels and leaves its drawing buffer alone:
// the buffer is made the device pixels of the canvas's box here, so that the frame is drawn at the size it is shown.
void drawableSize(SDL_Window* window, int& width, int& height)
{
#ifdef __EMSCRIPTEN__
    (void)window;
    const char* const canvas = "#canvas";
    emscripten_get_canvas_element_size(canvas, &width, &height);
    double boxWidth = 0.0;
    double boxHeight = 0.0;
    emscripten_get_element_css_size(canvas, &boxWidth, &boxHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int shownWidth = static_cast<int>(std::lround(boxWidth * ratio));
    const int shownHeight = static_cast<int>(std::lround(boxHeight * ratio));
    // A hidden canvas has no box, and keeps its buffer.
    if (shownWidth <= 0 || shownHeight <= 0 || (shownWidth == width && shownHeight == height))
        return;
    emscripten_set_canvas_element_size(canvas, shownWidth, shownHeight);
    width = shownWidth;
    height = shownHeight;
#else
    SDL_GL_GetDrawableSize(window, &width, &height);
#endif
}

} // namespace

Window::Window()
    : sdlWindow(nullptr), glContext(nullptr), width(0), height(0)
{
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
        sdlFatal("Unable to initialize SDL");
}

Window::~Window()
{
    if (glContext != nullptr)
        SDL_GL_DeleteContext(glContext);
    if (sdlWindow != nullptr)
        SDL_DestroyWindow(sdlWindow);
    SDL_Quit();
}

void Window::createWindow()
{
    width = platform::windowWidth;
    height = platform::windowHeight;

    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    platform::setContextAttributes();
    SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, 1);

    const Uint32 resizable = platform::windowResizes ? SDL_WINDOW_RESIZABLE : 0;
    sdlWindow = SDL_CreateWindow("Hello GL", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                 SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | resizable);
    if (sdlWindow == nullptr)
        sdlFatal("Unable to create window");
    checkSdlError(__LINE__);
    readDrawableSize();
}

void Window::createContext()
{
    // A failed context is not tested here: on the desktop it surfaces as GLEW's failure below.
    glContext = SDL_GL_CreateContext(sdlWindow);
    checkSdlError(__LINE__);

    // Without GLEW to notice it, a page that got no WebGL 2 context fails as the desktop does without GL 3.2.
    if (platform::glEs && glContext == nullptr) {
        printf("GLEW_Error: Missing GL version\n");
        fflush(stdout);
        exit(255);
    }
    SDL_GL_SetSwapInterval(1);

    printf("GL_VERSION: %s\n", glText(GL_VERSION));
    printf("GL_SHADER_VERISON: %s\n", glText(GL_SHADING_LANGUAGE_VERSION));

    platform::loadEntryPoints();
    fflush(stdout);
}

bool Window::readDrawableSize()
{
    int drawableWidth = 0;
    int drawableHeight = 0;
    drawableSize(sdlWindow, drawableWidth, drawableHeight);
    if (drawableWidth <= 0 || drawableHeight <= 0 || (drawableWidth == width && drawableHeight == height))
        return false;
    width = drawableWidth;
    height = drawableHeight;
    return true;
}

void Window::toggleFullscreen()
{
    const bool fullscreen = (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN) != 0;
    // The desktop's own mode: no mode switch, and the drawable becomes the screen's size.
    if (SDL_SetWindowFullscreen(sdlWindow, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        checkSdlError(__LINE__);
}
