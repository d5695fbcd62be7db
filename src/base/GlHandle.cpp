// Making and deleting each kind of GL object that a handle owns.
#include "base/GlHandle.h"

// Wraps the GL calls that make and delete one object of each kind behind the same pair of
// functions, each handling a single name. A generate starts its name at 0, which stands for no
// object, and GL ignores 0 when it is passed to a delete. Programs and shaders have only the
// delete here.
GLuint GlBufferKind::generate()
{
    GLuint name = 0;
    glGenBuffers(1, &name);
    return name;
}

void GlBufferKind::destroy(GLuint name)
{
    glDeleteBuffers(1, &name);
}

GLuint GlVertexArrayKind::generate()
{
    GLuint name = 0;
    glGenVertexArrays(1, &name);
    return name;
}

void GlVertexArrayKind::destroy(GLuint name)
{
    glDeleteVertexArrays(1, &name);
}

GLuint GlTextureKind::generate()
{
    GLuint name = 0;
    glGenTextures(1, &name);
    return name;
}

void GlTextureKind::destroy(GLuint name)
{
    glDeleteTextures(1, &name);
}

GLuint GlFramebufferKind::generate()
{
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    return name;
}

void GlFramebufferKind::destroy(GLuint name)
{
    glDeleteFramebuffers(1, &name);
}

GLuint GlRenderbufferKind::generate()
{
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    return name;
}

void GlRenderbufferKind::destroy(GLuint name)
{
    glDeleteRenderbuffers(1, &name);
}

void GlProgramKind::destroy(GLuint name)
{
    glDeleteProgram(name);
}

// A shader still attached to a program is only marked by this call; GL deletes it once it is
// detached.
void GlShaderKind::destroy(GLuint name)
{
    glDeleteShader(name);
}
