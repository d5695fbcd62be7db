// What desktop OpenGL 3.2 core and OpenGL ES 3.0 do differently; only the calls that one dialect's headers lack are
// left to the compiler to tell apart.
#include "platform/GlDialect.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// WebGL reads GLSL ES 3.00, where every float and sampler needs a precision.
constexpr char esPrologue[] = "#version 300 es\n"
                              "precision highp float;\n"
                              "precision highp int;\n"
                              "precision highp sampler2D;\n"
                              "precision highp samplerCube;\n"
                              "precision highp samplerCubeShadow;\n"
                              "#line 2\n";

} // namespace

ShaderSource shaderSource(const char* text, GlDialect dialect)
{
    ShaderSource source;
    if (dialect == GlDialect::Desktop) {
        source.parts[0] = text;
        source.count = 1;
        return source;
    }
    const char* body = text;
    const char* lineEnd = strchr(text, '\n');
    if (strncmp(text, "#version", 8) == 0 && lineEnd != nullptr)
        body = lineEnd + 1;
    source.parts[0] = esPrologue;
    source.parts[1] = body;
    source.count = 2;
    return source;
}

void setContextAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, glEs ? 0 : 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, glEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
}

void loadEntryPoints()
{
#ifndef __EMSCRIPTEN__
    glewExperimental = GL_TRUE;
    const GLenum result = glewInit();
    if (result != GLEW_OK) {
        printf("GLEW_Error: %s\n", glewGetErrorString(result));
        fflush(stdout);
        exit(255);
    }
    // GLEW's start-up asks a core context for its extension string the old way; drop that one expected error.
    glGetError();
#endif
}

void enableSeamlessCubes()
{
#ifndef __EMSCRIPTEN__
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
#endif
}

void attachDepthCube(GLuint cubeMap)
{
#ifdef __EMSCRIPTEN__
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_CUBE_MAP_POSITIVE_X, cubeMap, 0);
    const GLenum noColor = GL_NONE;
    glDrawBuffers(1, &noColor);
#else
    glFramebufferTexture(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, cubeMap, 0);
    glDrawBuffer(GL_NONE);
#endif
}

void bindFragDataLocation(GLuint program, GLuint colorNumber, const char* name)
{
#ifndef __EMSCRIPTEN__
    glBindFragDataLocation(program, colorNumber, name);
#else
    (void)program;
    (void)colorNumber;
    (void)name;
#endif
}

}
