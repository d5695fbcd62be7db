// The GL calls that make and delete each kind of object the handles hold.
#include "platform/GlHandle.h"

namespace {

// The one name that a glGen call of the kind makes.
GLuint generateName(void (*generateNames)(GLsizei, GLuint*))
{
    GLuint name = 0;
    generateNames(1, &name);
    return name;
}

} // namespace

GLuint GlBufferKind::generate()
{
    return generateName(glGenBuffers);
}

void GlBufferKind::destroy(GLuint name)
{
    glDeleteBuffers(1, &name);
}

GLuint GlVertexArrayKind::generate()
{
    return generateName(glGenVertexArrays);
}

void GlVertexArrayKind::destroy(GLuint name)
{
    glDeleteVertexArrays(1, &name);
}

GLuint GlTextureKind::generate()
{
    return generateName(glGenTextures);
}

void GlTextureKind::destroy(GLuint name)
{
    glDeleteTextures(1, &name);
}

GLuint GlFramebufferKind::generate()
{
    return generateName(glGenFramebuffers);
}

void GlFramebufferKind::destroy(GLuint name)
{
    glDeleteFramebuffers(1, &name);
}

GLuint GlRenderbufferKind::generate()
{
    return generateName(glGenRenderbuffers);
}

void GlRenderbufferKind::destroy(GLuint name)
{
    glDeleteRenderbuffers(1, &name);
}

void GlProgramKind::destroy(GLuint name)
{
    glDeleteProgram(name);
}

void GlShaderKind::destroy(GLuint name)
{
    glDeleteShader(name);
}
