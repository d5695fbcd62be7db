// The one SDL window with its GL context; it releases both, and SDL, when it goes.
#pragma once

#include <SDL.h>
#include <cstdint>

class Window {
public:
    // Brings up SDL's video subsystem.
    Window();
    // Releases the context, the window and SDL, the reverse of their creation.
    ~Window();

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Sets the GL attributes and opens the window at the one window size.
    void createWindow();

    // Creates the context, turns on vsync, prints the driver's versions and loads the GL entry points.
    void createContext();

    SDL_Window* sdlWindow;
    SDL_GLContext glContext;
    int32_t width;
    int32_t height;
};
