// The image calls of the browser build: PNG bytes decoded into RGBA surfaces, as the desktop's image library does.
#pragma once

#include <SDL.h>

#ifdef __cplusplus
extern "C" {
#endif

// Decodes the stream's PNG into a new 32-bit RGBA surface, closing the stream when freesrc is set;
// null with SDL's error text set when it cannot. The type hint is not needed for PNG alone.
SDL_Surface* IMG_LoadTyped_RW(SDL_RWops* src, int freesrc, const char* type);

#define IMG_INIT_PNG 0x00000002
// The decoder needs no setting up; every format asked for that it knows, PNG alone, is ready.
int IMG_Init(int flags);

#ifdef __cplusplus
}
#endif
