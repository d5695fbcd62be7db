// A blur's program, the horizontal or the vertical one: the bloom image blurred along one axis.
#pragma once

#include "render/RendererProgram.h"

struct BlurProgram : RendererProgram {
    // Loads the program and gives its sampler texture unit 0.
    void load(const ProgramFiles& files);

    GLint modelMatrix = -1;
    GLint blurTexture = -1;
};
