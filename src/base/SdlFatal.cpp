// The fatal-error path of the window's and the renderer's set-up, and SDL's own error reports.
#include "base/SdlFatal.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>

void sdlFatal(const char* message, const char* note)
{
    printf("%s: %s\n", message, SDL_GetError());
    fflush(stdout);
    if (note != nullptr)
        fprintf(stderr, "%s\n", note);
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
