// The one image call of the browser build: PNG files decoded into RGBA surfaces, as the desktop's image library does.
#pragma once

#include <SDL.h>

#ifdef __cplusplus
extern "C" {
#endif

// Reads a PNG file into a new 32-bit RGBA surface; null with SDL's error text set when it cannot.
SDL_Surface* IMG_Load(const char* file);

#ifdef __cplusplus
}
#endif
