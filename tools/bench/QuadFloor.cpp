// The fixed passes of a frame with nothing of the scene in them: what the rasteriser costs at the frame's sizes.
#include "QuadFloor.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

// The sizes are written out here and not taken from the renderer, so a change to the frame's
// targets needs the same change here. One frame fills 6 x 1024 x 1024 = 6291456 depth texels for
// the shadow faces and 1280 x 800 = 1024000 pixels for each full-size step.
constexpr int shadowSize = 1024;
constexpr int width = 1280;
constexpr int height = 800;

// The corners are already in clip space, so no matrix is needed; z = 0 lands at depth 0.5 under
// the default depth range, in front of a cleared depth of 1.
const char* quadVertex = R"(#version 150
in vec2 corner;
void main() { gl_Position = vec4(corner, 0.0, 1.0); }
)";

// With no output here, depth is all that gets written, and depth is all the shadow framebuffer
// holds.
const char* depthFragment = R"(#version 150
void main() {}
)";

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

const char* copyFragment = R"(#version 150
uniform sampler2D source;
out vec4 fragColor;
void main() { fragColor = texelFetch(source, ivec2(gl_FragCoord.xy), 0); }
)";

// The glow fills only the lower-left quarter of its texture, so halving the whole-number pixel
// position finds its texel: pixel (7, 5) reads glow texel (3, 2), and the last pixel (1279, 799)
// reads (639, 399).
const char* compositeFragment = R"(#version 150
uniform sampler2D scene;
uniform sampler2D glow;
out vec4 fragColor;
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    fragColor = texelFetch(scene, at, 0) + texelFetch(glow, at / 2, 0);
}
)";

GLuint compile(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    // A shader that does not compile ends the process here, so link can attach the result without
    // checking it.
    if (compiled != GL_TRUE) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        fprintf(stderr, "dungeon-bench: a floor shader does not compile: %s\n", log);
        exit(1);
    }
    return shader;
}

// The quad's corner at attribute 0; the outputs in the order of their target's draw buffers, whichever the program has.
GLuint link(const char* fragmentSource)
{
    const GLuint program = glCreateProgram();
    const GLuint vertex = compile(GL_VERTEX_SHADER, quadVertex);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Locations take effect at the next link, so they are bound before glLinkProgram. Names a
    // program lacks do no harm, and no program here has both sceneColor and fragColor, which share
    // number 0.
    glBindAttribLocation(program, 0, "corner");
    glBindFragDataLocation(program, 0, "sceneColor");
    glBindFragDataLocation(program, 1, "brightColor");
    glBindFragDataLocation(program, 0, "fragColor");
    glLinkProgram(program);
    // The shaders are still attached, so GL only marks them now and frees them along with the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        fprintf(stderr, "dungeon-bench: a floor program does not link\n");
        exit(1);
    }
    return program;
}

void setSampler(GLuint program, const char* name, GLint unit)
{
    // glUniform1i acts on the current program, hence glUseProgram first. The unit is a plain
    // number such as 1, whereas bindTexture takes the enum GL_TEXTURE1.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, name), unit);
}

GLuint colorTarget()
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter wants mipmaps; with the single level made here the texture
    // would be incomplete and texelFetch could not rely on it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return texture;
}

void drawQuad(GLuint program)
{
    glUseProgram(program);
    // The four corners as a strip make two triangles that share a diagonal. The vertex array must
    // be bound already, which draw does once at its start.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void bindTexture(GLenum unit, GLuint texture)
{
    glActiveTexture(unit);
    glBindTexture(GL_TEXTURE_2D, texture);
}

} // namespace

QuadFloor::QuadFloor()
{
    glGenTextures(1, &shadowCubeMap);
    glBindTexture(GL_TEXTURE_CUBE_MAP, shadowCubeMap);
    for (GLenum face = 0; face < 6; ++face)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0,
                     GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glGenFramebuffers(1, &shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_CUBE_MAP_POSITIVE_X, shadowCubeMap, 0);
    // There is no colour attachment, so colour output is turned off; the setting belongs to this
    // framebuffer and lasts.
    glDrawBuffer(GL_NONE);

    sceneColor = colorTarget();
    sceneBright = colorTarget();
    glGenRenderbuffers(1, &sceneDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &sceneFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, sceneBright, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    // A new framebuffer draws to attachment 0 alone; without this call brightColor would not reach
    // sceneBright.
    glDrawBuffers(2, both);

    bloom = colorTarget();
    bloomSwap = colorTarget();
    glGenFramebuffers(1, &bloomFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, bloomFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, bloom, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    // The vertex array records the attribute set-up that follows, so it is bound first, and draw
    // only has to bind it again.
    glGenVertexArrays(1, &quadArray);
    glBindVertexArray(quadArray);
    glGenBuffers(1, &quadBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    depthProgram = link(depthFragment);
    sceneProgram = link(sceneFragment);
    brightProgram = link(brightFragment);
    // Sampler units are kept in the program, so they are set once here and draw only binds
    // textures to those units.
    setSampler(brightProgram, "source", 0);
    copyProgram = link(copyFragment);
    setSampler(copyProgram, "source", 0);
    compositeProgram = link(compositeFragment);
    setSampler(compositeProgram, "scene", 0);
    setSampler(compositeProgram, "glow", 1);
}

QuadFloor::~QuadFloor()
{
    // The names are freed by GL calls, so the context that made them must still be current when
    // the object is destroyed.
    for (GLuint program : {depthProgram, sceneProgram, brightProgram, copyProgram, compositeProgram})
        glDeleteProgram(program);
    glDeleteBuffers(1, &quadBuffer);
    glDeleteVertexArrays(1, &quadArray);
    const GLuint framebuffers[3] = {shadowFramebuffer, sceneFramebuffer, bloomFramebuffer};
    glDeleteFramebuffers(3, framebuffers);
    glDeleteRenderbuffers(1, &sceneDepth);
    const GLuint textures[5] = {shadowCubeMap, sceneColor, sceneBright, bloom, bloomSwap};
    glDeleteTextures(5, textures);
}

void QuadFloor::draw()
{
    glBindVertexArray(quadArray);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glViewport(0, 0, shadowSize, shadowSize);
    // One framebuffer serves all six faces: each is attached in turn, cleared and then covered
    // completely.
    for (GLenum face = 0; face < 6; ++face) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face,
                               shadowCubeMap, 0);
        glClear(GL_DEPTH_BUFFER_BIT);
        drawQuad(depthProgram);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
    glViewport(0, 0, width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawQuad(sceneProgram);

    // The glow's steps cover the lower-left quarter, as the frame's do.
    glBindFramebuffer(GL_FRAMEBUFFER, bloomFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, bloom, 0);
    glViewport(0, 0, width, height);
    // A clear ignores the viewport and fills the whole 1280 x 800 target; the smaller viewport set
    // next limits only the quads, to 640 x 400.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, width / 2, height / 2);
    bindTexture(GL_TEXTURE0, sceneBright);
    drawQuad(brightProgram);
    // A texture must not be read while it is drawn to, so the two copies go from bloom to
    // bloomSwap and back. The result ends in bloom, where the composite looks for it.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, bloomSwap, 0);
    bindTexture(GL_TEXTURE0, bloom);
    drawQuad(copyProgram);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, bloom, 0);
    bindTexture(GL_TEXTURE0, bloomSwap);
    drawQuad(copyProgram);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    bindTexture(GL_TEXTURE0, sceneColor);
    bindTexture(GL_TEXTURE1, bloom);
    drawQuad(compositeProgram);
}
