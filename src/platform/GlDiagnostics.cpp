// GL error and framebuffer status reports on standard output.
#include "platform/GlDiagnostics.h"

#include <GL/glew.h>
#include <cstdio>
#include <cstring>

// The path from the tree's top folder on, however the compiler was handed it: absolute, or relative to a build folder
// (as a compiler cache rewrites it).
static const char* treePath(const char* file)
{
    static const char* const tops[] = {"src/", "tests/", "tools/", "fuzz/"};
    const char* from = file;
    for (const char* top : tops)
        for (const char* at = file; (at = strstr(at, top)) != nullptr; ++at)
            if ((at == file || at[-1] == '/') && at > from)
                from = at;
    return from;
}

void reportGlError(int line, const char* file)
{
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return;
    // The line has always named its file with backslashes, so the renderer's lines read as they always have.
    fputs("File: ", stdout);
    for (const char* c = treePath(file); *c != '\0'; ++c)
        fputc(*c == '/' ? '\\' : *c, stdout);
    printf(" Line: %d Error: %u\n", line, static_cast<unsigned>(error));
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
