// The GL header of the browser build: OpenGL ES 3.0 as WebGL 2 offers it, in place of GLEW's desktop GL.
#pragma once

#include <GLES3/gl3.h>

// Texture uploads name this layout; the browser build converts such images to RGBA before they get here.
#define GL_BGRA 0x80E1

// Framebuffer states that only desktop GL reports; WebGL never returns them, but the status table names them.
#define GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER 0x8CDB
#define GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER 0x8CDC
#define GL_FRAMEBUFFER_INCOMPLETE_LAYER_TARGETS 0x8DA8
