// The shadow pass's program: scene depth seen from the shadow-casting light, one cube face at a time.
#pragma once

#include "render/RendererProgram.h"

struct ShadowProgram : RendererProgram {
    void load(const ProgramFiles& files);

    GLint depthMvp = -1;
};
