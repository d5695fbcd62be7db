// GL error and framebuffer status reports on standard output.
#include "platform/GlDiagnostics.h"

#include <GL/glew.h>
#include <cstdio>

void reportGlError(int line)
{
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return;
    // Every caller reports under the renderer's source path.
    printf("File: src\\render\\GameRenderer.cpp Line: %d Error: %u\n", line, static_cast<unsigned>(error));
    fflush(stdout);
}

static const char* framebufferStatusName(GLenum status)
{
    switch (status) {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT: return "INCOMPLETE ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT: return "INCOMPLETE MISSING ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER: return "INCOMPLETE DRAW BUFFER";
    case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER: return "INCOMPLETE READ BUFFER";
    case GL_FRAMEBUFFER_UNSUPPORTED: return "UNSUPPORTED";
    case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE: return "INCOMPLETE MULTISAMPLE";
    case GL_FRAMEBUFFER_INCOMPLETE_LAYER_TARGETS: return "INCOMPLETE LAYER TARGETS";
    default: return nullptr;
    }
}

bool checkFramebuffer()
{
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE)
        return true;
    const char* name = framebufferStatusName(status);
    if (name != nullptr)
        printf("ERROR: Framebuffer Status returned %s\n", name);
    else
        printf("ERROR: Framebuffer Status returned 0x%X\n", static_cast<unsigned>(status));
    fflush(stdout);
    return false;
}
