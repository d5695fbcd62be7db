// The fixed passes of a frame with nothing of the scene in them: what the rasteriser costs at the frame's sizes.
#include "QuadFloor.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

// Draws the passes of a frame as full-screen quads, first into its own targets and last into the
// window. The constructor makes the targets, the quad and the programs once on the current
// context, so draw() only binds and draws. The scene quad writes sceneColor and sceneBright; the
// bright step halves sceneBright into bloom, two copies take it through bloomSwap and back, and
// the composite adds it to sceneColor. That chain fixes the order of the steps after the shadow
// faces, whose depth is written but not sampled here.
constexpr int shadowSize = 1024;
constexpr int width = 1280;
constexpr int height = 800;

// The corners are already in clip space, so no matrix is needed. With the default depth range z =
// 0 lands at depth 0.5, in front of a buffer cleared to the default 1.0.
const char* quadVertex = R"(#version 150
in vec2 corner;
void main() { gl_Position = vec4(corner, 0.0, 1.0); }
)";

// Depth is written without any output from the shader, so an empty main is enough.
const char* depthFragment = R"(#version 150
void main() {}
)";

// Constant colours read no texture, which leaves the filling of two targets as the cost.
const char* sceneFragment = R"(#version 150
out vec4 sceneColor;
out vec4 brightColor;
void main() { sceneColor = vec4(0.5); brightColor = vec4(0.25); }
)";

// One texel of the full-size source for each half-size texel, as the bright step halves.
const char* brightFragment = R"(#version 150
uniform sampler2D source;
out vec4 fragColor;
void main() { fragColor = texelFetch(source, ivec2(gl_FragCoord.xy) * 2, 0); }
)";

// Reads the very texel position it writes, so two copies in a row bring the picture back
// unchanged.
const char* copyFragment = R"(#version 150
uniform sampler2D source;
out vec4 fragColor;
void main() { fragColor = texelFetch(source, ivec2(gl_FragCoord.xy), 0); }
)";

// The glow fills only the lower-left quarter of its texture, so halving the position finds it:
// window pixel (1279, 799) reads glow texel (639, 399), the last one the half-size viewport wrote.
const char* compositeFragment = R"(#version 150
uniform sampler2D scene;
uniform sampler2D glow;
out vec4 fragColor;
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    fragColor = texelFetch(scene, at, 0) + texelFetch(glow, at / 2, 0);
}
)";

// Returns an owning handle, or ends the program with status 1: a floor with a pass left out would
// give a misleading time.
GlShader compile(GLenum kind, const char* source)
{
    GlShader shader(glCreateShader(kind));
    glShaderSource(shader.get(), 1, &source, nullptr);
    glCompileShader(shader.get());
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        char log[1024] = {};
        glGetShaderInfoLog(shader.get(), sizeof log, nullptr, log);
        fprintf(stderr, "dungeon-bench: a floor shader does not compile: %s\n", log);
        exit(1);
    }
    return shader;
}

// The quad's corner at attribute 0; the outputs in the order of their target's draw buffers, whichever the program has.
// The shaders go when it returns: being attached, they live on with the program.
GlProgram link(const char* fragmentSource)
{
    GlProgram program(glCreateProgram());
    const GlShader vertex = compile(GL_VERTEX_SHADER, quadVertex);
    const GlShader fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    glAttachShader(program.get(), vertex.get());
    glAttachShader(program.get(), fragment.get());
    // Attribute and output locations take effect at the next link, so they have to be set before
    // glLinkProgram.
    glBindAttribLocation(program.get(), 0, "corner");
    // Names that a program does not declare are ignored. Output 0 is given to two names, which
    // works because no fragment shader here declares both.
    glBindFragDataLocation(program.get(), 0, "sceneColor");
    glBindFragDataLocation(program.get(), 1, "brightColor");
    glBindFragDataLocation(program.get(), 0, "fragColor");
    glLinkProgram(program.get());
    GLint linked = GL_FALSE;
    glGetProgramiv(program.get(), GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        fprintf(stderr, "dungeon-bench: a floor program does not link\n");
        exit(1);
    }
    return program;
}

// Takes the unit as a plain index such as 1, not GL_TEXTURE1. The value stays with the program, so
// setting it once after linking is enough; the program is left in use.
void setSampler(const GlProgram& program, const char* name, GLint unit)
{
    glUseProgram(program.get());
    glUniform1i(glGetUniformLocation(program.get(), name), unit);
}

// Full window size, also for the glow, which draws only into a quarter of it. The minifying filter
// must not be a mipmap one, the default, because only level 0 exists and the texture would be
// incomplete.
GlTexture colorTarget()
{
    GlTexture texture = GlTexture::generate();
    glBindTexture(GL_TEXTURE_2D, texture.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return texture;
}

// Expects quadArray to be bound and the target and viewport to be set by the caller.
void drawQuad(const GlProgram& program)
{
    glUseProgram(program.get());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Here the unit is the enum, GL_TEXTURE0 or GL_TEXTURE1, and it stays the active one afterwards.
void bindTexture(GLenum unit, const GlTexture& texture)
{
    glActiveTexture(unit);
    glBindTexture(GL_TEXTURE_2D, texture.get());
}

} // namespace

QuadFloor::QuadFloor()
{
    shadowCubeMap = GlTexture::generate();
    glBindTexture(GL_TEXTURE_CUBE_MAP, shadowCubeMap.get());
    for (GLenum face = 0; face < 6; ++face)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0,
                     GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    shadowFramebuffer = GlFramebuffer::generate();
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer.get());
    // The first face only stands in; draw() attaches the faces in turn.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_CUBE_MAP_POSITIVE_X, shadowCubeMap.get(), 0);
    glDrawBuffer(GL_NONE);

    sceneColor = colorTarget();
    sceneBright = colorTarget();
    sceneDepth = GlRenderbuffer::generate();
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    sceneFramebuffer = GlFramebuffer::generate();
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor.get(), 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, sceneBright.get(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth.get());
    // Fragment output 0 goes to sceneColor and output 1 to sceneBright. The framebuffer remembers
    // this, and without it only the first attachment would be written.
    const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    glDrawBuffers(2, both);

    bloom = colorTarget();
    bloomSwap = colorTarget();
    bloomFramebuffer = GlFramebuffer::generate();
    glBindFramebuffer(GL_FRAMEBUFFER, bloomFramebuffer.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, bloom.get(), 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Strip order: lower left, lower right, upper left, upper right, so four vertices make the two
    // triangles.
    const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    quadArray = GlVertexArray::generate();
    glBindVertexArray(quadArray.get());
    quadBuffer = GlBuffer::generate();
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer.get());
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    depthProgram = link(depthFragment);
    sceneProgram = link(sceneFragment);
    brightProgram = link(brightFragment);
    setSampler(brightProgram, "source", 0);
    copyProgram = link(copyFragment);
    setSampler(copyProgram, "source", 0);
    compositeProgram = link(compositeFragment);
    setSampler(compositeProgram, "scene", 0);
    setSampler(compositeProgram, "glow", 1);
}

void QuadFloor::draw()
{
    // State is set anew on each call, as other code drawing on this context may have changed it.
    glBindVertexArray(quadArray.get());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer.get());
    glViewport(0, 0, shadowSize, shadowSize);
    for (GLenum face = 0; face < 6; ++face) {
        // One framebuffer serves the six faces: each is attached, cleared and filled before the
        // next takes its place.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face,
                               shadowCubeMap.get(), 0);
        glClear(GL_DEPTH_BUFFER_BIT);
        drawQuad(depthProgram);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer.get());
    glViewport(0, 0, width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawQuad(sceneProgram);

    // The glow's steps cover the lower-left quarter, as the frame's do.
    glBindFramebuffer(GL_FRAMEBUFFER, bloomFramebuffer.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, bloom.get(), 0);
    glViewport(0, 0, width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The clear ignores the viewport and covers 1280 by 800; the quads from here on cover 640 by
    // 400.
    glViewport(0, 0, width / 2, height / 2);
    bindTexture(GL_TEXTURE0, sceneBright);
    drawQuad(brightProgram);
    // The target changes before bloom is read, since sampling a texture while drawing into it is
    // undefined.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, bloomSwap.get(), 0);
    bindTexture(GL_TEXTURE0, bloom);
    drawQuad(copyProgram);
    // The second copy ends in bloom, where the composite looks for the glow.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, bloom.get(), 0);
    bindTexture(GL_TEXTURE0, bloomSwap);
    drawQuad(copyProgram);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Units 0 and 1 match the samplers set for the composite in the constructor.
    bindTexture(GL_TEXTURE0, sceneColor);
    bindTexture(GL_TEXTURE1, bloom);
    drawQuad(compositeProgram);
}
