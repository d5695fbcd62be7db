// The bright step's program: the scene's bright image halved into the bloom target.
#pragma once

#include "render/RendererProgram.h"

struct BrightPassProgram : RendererProgram {
    // Loads the program and gives its sampler texture unit 0.
    void load(const ProgramFiles& files);

    GLint brightPassTexture = -1;
};
