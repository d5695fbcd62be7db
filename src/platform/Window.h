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

    // Sets the GL attributes and opens the window at its start size; the user may resize it.
    void createWindow();

    // Creates the context, turns on vsync, prints the driver's versions and loads the GL entry points.
    void createContext();

    // Takes the drawable's size in pixels, which a HiDPI screen makes larger than the window's; true when it changed.
    // A minimised window's empty drawable changes nothing. The page's canvas is first given the device pixels of the
    // box that its page lays it out in.
    bool readDrawableSize();

    // Between the window and the whole desktop; the size change arrives as a window event.
    void toggleFullscreen();

    SDL_Window* sdlWindow;
    SDL_GLContext glContext;
    // The drawable's size in pixels: what the frame is drawn at.
    int32_t width;
    int32_t height;
};
