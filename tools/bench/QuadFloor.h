// The frame's fixed passes at their sizes as full-screen quads with pass-through shaders: a floor free of the scene.
#pragma once

#include <GL/glew.h>

class QuadFloor {
public:
    // Makes its own targets and programs on the current context.
    QuadFloor();
    ~QuadFloor();

    QuadFloor(const QuadFloor&) = delete;
    QuadFloor& operator=(const QuadFloor&) = delete;

    // Six depth faces, the two-target scene, the bright step and two blurs at half size, the composite into the
    // window; the caller swaps.
    void draw();

private:
    GLuint shadowCubeMap = 0;
    GLuint shadowFramebuffer = 0;
    GLuint sceneColor = 0;
    GLuint sceneBright = 0;
    GLuint sceneDepth = 0;
    GLuint sceneFramebuffer = 0;
    GLuint bloom = 0;
    GLuint bloomSwap = 0;
    GLuint bloomFramebuffer = 0;
    GLuint quadBuffer = 0;
    GLuint quadArray = 0;
    GLuint depthProgram = 0;
    GLuint sceneProgram = 0;
    GLuint brightProgram = 0;
    GLuint copyProgram = 0;
    GLuint compositeProgram = 0;
};
