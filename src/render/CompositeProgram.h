// The composite's program: the scene image with its blurred bright image laid over it, into the window.
#pragma once

#include "render/RendererProgram.h"

struct CompositeProgram : RendererProgram {
    // Loads the program and points both samplers at unit 0; the composite gives them their own units each frame.
    void load(const ProgramFiles& files);

    GLint postProductionTexture = -1;
    GLint brightPassTexture = -1;
    GLint modelMatrix = -1;
    GLint brightness = -1;
};
