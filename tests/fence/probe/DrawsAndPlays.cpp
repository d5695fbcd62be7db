// A library that draws and plays, for the package fence's test: it includes GL's and SDL_mixer's headers and calls both.
#include <GL/glew.h>
#include <SDL_mixer.h>

void drawAndPlay()
{
    glClear(GL_COLOR_BUFFER_BIT);
    glGenBuffers(0, nullptr);
    Mix_Pause(-1);
}
