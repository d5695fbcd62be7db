// The renderer's one-time set-up on a real context: every program, location, target and fatal message.
#include "render/GameRenderer.h"

#include "assets/Mesh.h"
#include "render/ShaderProgram.h"
#include "support/GlTest.h"

#include <GL/glew.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

using GameRendererInit = GlTest;

// Construction alone must not create GL objects. Zero is the name GL reserves for no object, so a
// zero here shows that nothing was generated before init.
TEST_F(GameRendererInit, ConstructedRecordHoldsNothing)
{
    GameRenderer renderer;
    EXPECT_TRUE(renderer.meshList().empty());
    EXPECT_TRUE(renderer.materialList().empty());
    EXPECT_TRUE(renderer.overlayTextList().empty());
    EXPECT_EQ(renderer.getBrightness(), 1.0f);
    for (GameRenderer::Program program : {GameRenderer::Program::Lit, GameRenderer::Program::Particles})
        EXPECT_EQ(renderer.programName(program), 0u);
    EXPECT_EQ(renderer.imageName(GameRenderer::Image::ShadowCube), 0u);
    EXPECT_EQ(renderer.framebufferName(GameRenderer::Framebuffer::Bloom), 0u);
}

TEST_F(GameRendererInit, EveryUniformIsFoundAndEverySamplerHasItsUnit)
{
    GameRenderer renderer;
    renderer.init(window);

    using Program = GameRenderer::Program;
    // A unit of -1 marks a uniform that is not a sampler; for those only the location is checked.
    struct Uniform { Program program; const char* name; GLint unit; };
    const Uniform uniforms[] = {
        {Program::Lit, "modelMatrix", -1},
        {Program::Lit, "viewMatrix", -1},
        {Program::Lit, "projectionMatrix", -1},
        {Program::Lit, "lightPosition", -1},
        {Program::Lit, "lightColor", -1},
        {Program::Lit, "lightPower", -1},
        {Program::Lit, "numLights", -1},
        {Program::Lit, "colorTexture", 0},
        {Program::Lit, "normalTexture", 1},
        {Program::Lit, "specularTexture", 2},
        {Program::Lit, "shadowMap", 3},
        {Program::Overlay, "modelMatrix", -1},
        {Program::Overlay, "uvMatrix", -1},
        {Program::Overlay, "guiTexture", 0},
        {Program::Shadow, "depthMVP", -1},
        {Program::TorchBillboards, "viewProjectionMatrix", -1},
        {Program::TorchBillboards, "uvOffset", -1},
        {Program::TorchBillboards, "cameraRight_worldspace", -1},
        {Program::TorchBillboards, "cameraUp_worldspace", -1},
        {Program::TorchBillboards, "billboardPosition", -1},
        {Program::TorchBillboards, "billboardSize", -1},
        {Program::TorchBillboards, "particleTexture", 0},
        {Program::Composite, "postProductionTexture", 0},
        {Program::Composite, "brightPassTexture", 0},
        {Program::Composite, "modelMatrix", -1},
        {Program::BrightPass, "brightPassTexture", 0},
        {Program::Particles, "viewProjectionMatrix", -1},
        {Program::Particles, "uvOffset", -1},
        {Program::Particles, "cameraRight_worldspace", -1},
        {Program::Particles, "cameraUp_worldspace", -1},
        {Program::Particles, "billboardPosition", -1},
        {Program::Particles, "billboardSize", -1},
        {Program::Particles, "particleTexture", 0},
        {Program::Particles, "transparency", -1},
        {Program::HorizontalBlur, "blurTexture", 0},
        {Program::HorizontalBlur, "modelMatrix", -1},
        {Program::VerticalBlur, "blurTexture", 0},
        {Program::VerticalBlur, "modelMatrix", -1},
    };
    for (const Uniform& u : uniforms) {
        SCOPED_TRACE(std::to_string(static_cast<int>(u.program)) + " " + u.name);
        const GLuint program = renderer.programName(u.program);
        // Ends the test at once, because asking program 0 for a location is itself a GL error and
        // would blur the result.
        ASSERT_NE(program, 0u);
        // GL also returns -1 for a uniform that is declared but has no effect on the output, so
        // this finds a name that the shader has stopped using as well as a misspelt one.
        const GLint location = glGetUniformLocation(program, u.name);
        EXPECT_NE(location, -1);
        if (u.unit >= 0 && location != -1) {
            GLint unit = -1;
            // A sampler's value is the number of a texture unit, not the name of a texture: 3 for
            // shadowMap means the texture bound at GL_TEXTURE3.
            glGetUniformiv(program, location, &unit);
            EXPECT_EQ(unit, u.unit);
        }
    }
    // The torch's billboards share the particles' program type, but their shader has no transparency to find.
    EXPECT_EQ(glGetUniformLocation(renderer.programName(Program::TorchBillboards), "transparency"), -1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GameRendererInit, TargetsAreCompleteAtTheirFixedSizes)
{
    GameRenderer renderer;
    // init prints its complaints to standard output, so the capture has to start before the call.
    testing::internal::CaptureStdout();
    renderer.init(window);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "");

    // Pins the state that init leaves behind, with the particles' program in use and the bloom
    // framebuffer bound. It must be read before the bindings further down replace it.
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), renderer.programName(GameRenderer::Program::Particles));
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), renderer.framebufferName(GameRenderer::Framebuffer::Bloom));

    glBindTexture(GL_TEXTURE_CUBE_MAP, renderer.imageName(GameRenderer::Image::ShadowCube));
    // The six face targets are consecutive enum values starting at positive x, so adding 0 to 5
    // reaches each one. A cube map is complete only if its faces share one size and format.
    for (GLenum face = 0; face < 6; ++face) {
        SCOPED_TRACE(face);
        GLint width = 0, height = 0, format = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_TEXTURE_HEIGHT, &height);
        glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        EXPECT_EQ(width, 1024);
        EXPECT_EQ(height, 1024);
        EXPECT_EQ(format, GL_DEPTH_COMPONENT24);
    }
    // With comparison switched on, sampling the cube gives the result of a depth test, not the
    // stored depth. A point passes when its own depth is less than or equal to the stored one. The
    // linear filter allows neighbouring results to be blended, which softens the shadow's edge.
    GLint compareMode = 0, compareFunc = 0, minFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_COMPARE_MODE, &compareMode);
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_COMPARE_FUNC, &compareFunc);
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(compareMode, GL_COMPARE_REF_TO_TEXTURE);
    EXPECT_EQ(compareFunc, GL_LEQUAL);
    EXPECT_EQ(minFilter, GL_LINEAR);

    // The scene, bright and bloom images match the 1280 by 800 window, so one texel stands for one
    // pixel on screen.
    for (GameRenderer::Image image : {GameRenderer::Image::SceneColor, GameRenderer::Image::Bright,
                                      GameRenderer::Image::Bloom, GameRenderer::Image::BloomSwap}) {
        SCOPED_TRACE(static_cast<int>(image));
        glBindTexture(GL_TEXTURE_2D, renderer.imageName(image));
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        EXPECT_EQ(width, 1280);
        EXPECT_EQ(height, 800);
    }

    for (GameRenderer::Framebuffer target : {GameRenderer::Framebuffer::Shadow, GameRenderer::Framebuffer::Scene,
                                             GameRenderer::Framebuffer::Bloom}) {
        SCOPED_TRACE(static_cast<int>(target));
        // The status query speaks for whichever framebuffer is bound, so each target is bound
        // before it is asked about.
        glBindFramebuffer(GL_FRAMEBUFFER, renderer.framebufferName(target));
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    }
    // The choice of draw buffers is stored per framebuffer, so the scene's must be bound again
    // first. The second output has to go to attachment 1, or what the shader writes there would be
    // lost.
    glBindFramebuffer(GL_FRAMEBUFFER, renderer.framebufferName(GameRenderer::Framebuffer::Scene));
    GLint drawBuffer1 = 0;
    glGetIntegerv(GL_DRAW_BUFFER1, &drawBuffer1);
    EXPECT_EQ(drawBuffer1, GL_COLOR_ATTACHMENT1);
    // Puts the window's own framebuffer back before the renderer goes out of scope.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Runs without init, since the list is usable from construction. The counts add up as 3 + 0 + 1 =
// 4, so a count of zero adds nothing even though a valid pointer is passed.
TEST_F(GameRendererInit, OverlayTextAppendsEachMeshOfTheArray)
{
    GameRenderer renderer;
    Mesh glyphs[3];
    Mesh other[1];
    renderer.addOverlayText(glyphs, 3);
    renderer.addOverlayText(other, 0);
    renderer.addOverlayText(other, 1);
    // Ends the test if the size is wrong, because the lines below index up to 3.
    ASSERT_EQ(renderer.overlayTextList().size(), 4u);
    EXPECT_EQ(renderer.overlayTextList()[0], &glyphs[0]);
    EXPECT_EQ(renderer.overlayTextList()[2], &glyphs[2]);
    EXPECT_EQ(renderer.overlayTextList()[3], &other[0]);
}

namespace {

// A private copy of the shader tree in a fresh directory, to be broken by one test.
fs::path copyShaderTree()
{
    // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the six
    // X characters.
    char pattern[] = "/tmp/dungeon-shaders-XXXXXX";
    const fs::path root = mkdtemp(pattern);
    // The copy below creates only the last folder of its target path, so the parent must exist
    // first. The layout matches the real tree because the renderer opens its shaders relative to
    // the working directory.
    fs::create_directories(root / "assets");
    fs::copy("assets/shader", root / "assets" / "shader");
    return root;
}

// Kept at file scope because a function registered with atexit takes no arguments.
fs::path copiedTree;

void removeCopiedTree()
{
    // The overload with an error code does not throw. An exception that left an exit handler would
    // terminate the process and hide the exit code under test.
    std::error_code ignored;
    fs::remove_all(copiedTree, ignored);
}

// Runs init in the copied tree with standard output joined to the error stream that the death test reads.
void initIn(const fs::path& root, Window* window)
{
    // Set before the handler is registered, so the handler finds the right path however early the
    // process exits. In the threadsafe death test style the child runs the test body again and
    // makes a copy of its own, which the parent knows nothing about.
    copiedTree = root;
    std::atexit(removeCopiedTree);
    // Exits with 2, so a failed change of folder is not mistaken for the 1 that the test expects
    // from init.
    if (chdir(root.c_str()) != 0)
        std::exit(2);
    // Descriptor 1 now leads where descriptor 2 does. A death test matches only the error stream,
    // while the renderer's messages go to standard output.
    dup2(2, 1);
    GameRenderer renderer;
    renderer.init(window);
    // Reached only if init accepts the broken shader. The code 0 then makes the test fail.
    std::exit(0);
}

} // namespace

TEST_F(GameRendererInit, BrokenShaderFileEndsTheProcessWithItsMessage)
{
    // The expected text is a regular expression, hence the escaped brackets, and it may match
    // anywhere in the output. The name in brackets is that of the program being built when the
    // file was needed, so blur.frag is reported under hBlur.
    struct Case { const char* file; bool missing; const char* expected; };
    const Case cases[] = {
        {"guiShader.frag", true, "File 'assets/shader/guiShader.frag' nbot foundShader fuckup \\(gui\\): "},
        {"multiLight.vert", true, "File 'assets/shader/multiLight.vert' nbot foundShader fuckup \\(multiLight\\): "},
        {"blur.frag", true, "File 'assets/shader/blur.frag' nbot foundShader fuckup \\(hBlur\\): "},
        {"particleShader.vert", true, "nbot foundShader fuckup \\(torch\\): "},
        {"shadowMap.frag", false,
         "File 'assets/shader/shadowMap.frag' is 262145 bytes, more than the 262144 it may haveShader fuckup "
         "\\(depth\\): "},
        {"bloomShader.vert", false, "File 'assets/shader/bloomShader.vert' is 262145 bytes, more than the 262144 it "
                                    "may haveShader fuckup \\(bloom\\): "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A fresh copy for each case, so exactly one file is broken at a time.
        const fs::path root = copyShaderTree();
        const fs::path file = root / "assets" / "shader" / c.file;
        // A file that is not removed is padded with newlines to 262145 bytes: one of 1145 bytes
        // gets 261000 more. Blank lines leave the shader's meaning alone, so only its size can be
        // the reason for refusing it.
        if (c.missing) {
            fs::remove(file);
        } else {
            // One byte over the bound of a shader source.
            std::ofstream(file, std::ios::app) << std::string(262145 - fs::file_size(file), '\n');
        }
        // The call runs in a child process, so the changed folder, the joined streams and the exit
        // do not touch the test runner.
        EXPECT_EXIT(initIn(root, window), testing::ExitedWithCode(1), c.expected);
        // The parent removes the copy as well, which does no harm if the child's exit handler has
        // already done so.
        fs::remove_all(root);
    }
}
