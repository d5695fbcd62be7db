// The one SDL window with its OpenGL 3.2 core context, and the fatal-error path shared by window and renderer set-up.
#pragma once

#include <SDL.h>
#include <cstdint>

// Prints the message with SDL's current error text, shuts SDL down and ends the process with status 1.
[[noreturn]] void sdlFatal(const char* message);

// Reports and clears a pending SDL error, tagged with the caller's source line.
void checkSdlError(int line);

class Window {
public:
    // Brings up SDL's video subsystem.
    Window();

    // Sets the GL attributes and opens the 1280 x 800 window.
    void createWindow();

    // Creates the context, turns on vsync, prints the driver's versions and loads the GL entry points.
    void createContext();

    SDL_Window* sdlWindow;
    SDL_GLContext glContext;
    int32_t width;
    int32_t height;
};
