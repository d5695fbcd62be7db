// The frame's fixed passes at their sizes as full-screen quads with pass-through shaders: a floor free of the scene.
#pragma once

#include "platform/GlHandle.h"

class QuadFloor {
public:
    // Makes its own targets and programs on the current context; they go with the floor, the last made first.
    QuadFloor();

    QuadFloor(const QuadFloor&) = delete;
    QuadFloor& operator=(const QuadFloor&) = delete;

    // Six depth faces, the two-target scene, the bright step and two blurs at half size, the composite into the
    // window; the caller swaps.
    void draw();

private:
    GlTexture shadowCubeMap;
    GlFramebuffer shadowFramebuffer;
    GlTexture sceneColor;
    GlTexture sceneBright;
    GlRenderbuffer sceneDepth;
    GlFramebuffer sceneFramebuffer;
    GlTexture bloom;
    GlTexture bloomSwap;
    GlFramebuffer bloomFramebuffer;
    GlVertexArray quadArray;
    GlBuffer quadBuffer;
    GlProgram depthProgram;
    GlProgram sceneProgram;
    GlProgram brightProgram;
    GlProgram copyProgram;
    GlProgram compositeProgram;
};
