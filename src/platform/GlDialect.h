// What desktop OpenGL 3.2 core and OpenGL ES 3.0, the page's WebGL 2, do differently; every other file asks this one.
#pragma once

#include <GL/glew.h>

namespace platform {

enum class GlDialect { Desktop, Es };

// The browser offers OpenGL ES 3.0 as WebGL 2 and no desktop profile; every other build draws on OpenGL 3.2 core.
#ifdef __EMSCRIPTEN__
constexpr GlDialect glDialect = GlDialect::Es;
#else
constexpr GlDialect glDialect = GlDialect::Desktop;
#endif
constexpr bool glEs = glDialect == GlDialect::Es;

// WebGL takes no BGRA uploads; such images are converted to RGBA first.
constexpr bool uploadsBgra = !glEs;
// OpenGL ES takes 24-bit depth only as unsigned integers.
constexpr GLenum depth24Type = glEs ? GL_UNSIGNED_INT : GL_FLOAT;
// GLSL ES places fragment outputs by their layout qualifiers; a GL 3.2 core driver binds them by name.
constexpr bool bindsOutputsByName = !glEs;
// The page, the one ES build, has no threads: images are decoded one after the other, and no watchdog runs.
constexpr bool hasThreads = !glEs;
constexpr bool decodesOnThreads = hasThreads;
// The page lays its canvas out, and the drawable follows that box; a desktop window takes the size its user gives it.
constexpr bool windowResizes = !glEs;

// The glShaderSource pieces of one shader file.
struct ShaderSource {
    const GLchar* parts[2] = {};
    GLsizei count = 0;
};

// Desktop GL takes the file as it is written. GLSL ES 3.00 gets the ES prologue in place of the file's desktop
// version line; the prologue's #line keeps the lines that a compiler reports true to the file.
ShaderSource shaderSource(const char* text, GlDialect dialect = glDialect);

// Asks SDL for the dialect's context: OpenGL ES 3.0 or OpenGL 3.2 core.
void setContextAttributes();
// Loads the desktop's GL entry points through GLEW, ending the process with status 255 when that fails; the page's
// entry points need no loading.
void loadEntryPoints();
// Shadow taps near a cube edge filter across the neighbouring face instead of clamping at the seam (ES always does).
void enableSeamlessCubes();
// Attaches the depth cube map to the bound framebuffer, which draws no colour. Desktop GL attaches the whole cube;
// OpenGL ES attaches one face at a time, so the +X face stands until the shadow pass attaches each face.
void attachDepthCube(GLuint cubeMap);
// The desktop's binding of a fragment output by name; the ES build never asks for it.
void bindFragDataLocation(GLuint program, GLuint colorNumber, const char* name);

}
