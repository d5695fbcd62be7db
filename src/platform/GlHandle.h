// Move-only owners of GL objects: each deletes the object it holds when it goes, so no release is called by hand.
#pragma once

#include <GL/glew.h>

// Holds one GL object name of a kind, or none (0). A moved-from handle holds none; deleting none calls no GL at all,
// so handles that never held an object need no context.
template <typename Kind>
class GlHandle {
public:
    GlHandle() = default;
    // Takes over a name that GL made elsewhere, such as glCreateProgram's.
    explicit GlHandle(GLuint name) : held(name) {}
    // A new object of the kind, through the kind's glGen call.
    static GlHandle generate() { return GlHandle(Kind::generate()); }

    ~GlHandle() { reset(); }

    GlHandle(GlHandle&& other) noexcept : held(other.held) { other.held = 0; }
    GlHandle& operator=(GlHandle&& other) noexcept
    {
        if (this != &other) {
            reset();
            held = other.held;
            other.held = 0;
        }
        return *this;
    }
    GlHandle(const GlHandle&) = delete;
    GlHandle& operator=(const GlHandle&) = delete;

    // The name to hand to GL; 0 while the handle holds none.
    GLuint get() const { return held; }

private:
    // An owner that remakes its object assigns a new handle; nothing else releases one.
    void reset()
    {
        if (held != 0)
            Kind::destroy(held);
        held = 0;
    }

    GLuint held = 0;
};

// Each kind's GL calls are made in the platform's own source, so that a library that only owns handles calls no GL.
struct GlBufferKind {
    static GLuint generate();
    static void destroy(GLuint name);
};

struct GlVertexArrayKind {
    static GLuint generate();
    static void destroy(GLuint name);
};

struct GlTextureKind {
    static GLuint generate();
    static void destroy(GLuint name);
};

struct GlFramebufferKind {
    static GLuint generate();
    static void destroy(GLuint name);
};

struct GlRenderbufferKind {
    static GLuint generate();
    static void destroy(GLuint name);
};

// Programs and shaders are made by glCreateProgram and glCreateShader, whose names the handles take over.
struct GlProgramKind {
    static void destroy(GLuint name);
};

struct GlShaderKind {
    static void destroy(GLuint name);
};

using GlBuffer = GlHandle<GlBufferKind>;
using GlVertexArray = GlHandle<GlVertexArrayKind>;
using GlTexture = GlHandle<GlTextureKind>;
using GlFramebuffer = GlHandle<GlFramebufferKind>;
using GlRenderbuffer = GlHandle<GlRenderbufferKind>;
using GlProgram = GlHandle<GlProgramKind>;
using GlShader = GlHandle<GlShaderKind>;
