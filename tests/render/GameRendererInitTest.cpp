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

// Construction alone leaves pointers null, GL names at 0 and uniform locations at -1. The -1
// matters because 0 is a valid location, while -1 is what glGetUniformLocation gives for a name it
// can't find.
TEST_F(GameRendererInit, ConstructedRecordHoldsNothing)
{
    GameRenderer renderer;
    EXPECT_TRUE(renderer.meshes.empty());
    EXPECT_TRUE(renderer.materials.empty());
    EXPECT_TRUE(renderer.overlayText.empty());
    EXPECT_EQ(renderer.window, nullptr);
    EXPECT_EQ(renderer.litProgram.program, nullptr);
    EXPECT_EQ(renderer.particleProgram.program, nullptr);
    EXPECT_EQ(renderer.litProgram.shadowMap, -1);
    EXPECT_EQ(renderer.particleProgram.transparency, -1);
    EXPECT_EQ(renderer.shadowCubeMap, 0u);
    EXPECT_EQ(renderer.bloomFramebuffer, 0u);
}

// The table pairs each location that init stored with its program and the texture unit it must
// read from; a unit of -1 marks a uniform that is no sampler. A failing row is named by its trace,
// and the loop goes on to the next unless a program is null.
TEST_F(GameRendererInit, EveryUniformIsFoundAndEverySamplerHasItsUnit)
{
    GameRenderer renderer;
    renderer.init(window);
    EXPECT_EQ(renderer.window, window);

    struct Uniform { const char* name; GLint location; ShaderProgram* program; GLint unit; };
    const GameRenderer& r = renderer;
    const Uniform uniforms[] = {
        {"lit modelMatrix", r.litProgram.modelMatrix, r.litProgram.program.get(), -1},
        {"lit viewMatrix", r.litProgram.viewMatrix, r.litProgram.program.get(), -1},
        {"lit projectionMatrix", r.litProgram.projectionMatrix, r.litProgram.program.get(), -1},
        {"lit lightPosition", r.litProgram.lightPosition, r.litProgram.program.get(), -1},
        {"lit lightColor", r.litProgram.lightColor, r.litProgram.program.get(), -1},
        {"lit lightPower", r.litProgram.lightPower, r.litProgram.program.get(), -1},
        {"lit numLights", r.litProgram.numLights, r.litProgram.program.get(), -1},
        {"lit colorTexture", r.litProgram.colorTexture, r.litProgram.program.get(), 0},
        {"lit normalTexture", r.litProgram.normalTexture, r.litProgram.program.get(), 1},
        {"lit specularTexture", r.litProgram.specularTexture, r.litProgram.program.get(), 2},
        {"lit shadowMap", r.litProgram.shadowMap, r.litProgram.program.get(), 3},
        {"font modelMatrix", r.fontProgram.modelMatrix, r.fontProgram.program.get(), -1},
        {"font uvMatrix", r.fontProgram.uvMatrix, r.fontProgram.program.get(), -1},
        {"font fontTexture", r.fontProgram.texture, r.fontProgram.program.get(), 0},
        {"gui modelMatrix", r.guiProgram.modelMatrix, r.guiProgram.program.get(), -1},
        {"gui uvMatrix", r.guiProgram.uvMatrix, r.guiProgram.program.get(), -1},
        {"gui guiTexture", r.guiProgram.texture, r.guiProgram.program.get(), 0},
        {"shadow depthMVP", r.shadowProgram.depthMvp, r.shadowProgram.program.get(), -1},
        {"torch viewProjectionMatrix", r.torchParticleProgram.viewProjectionMatrix, r.torchParticleProgram.program.get(), -1},
        {"torch uvOffset", r.torchParticleProgram.uvOffset, r.torchParticleProgram.program.get(), -1},
        {"torch cameraRight_worldspace", r.torchParticleProgram.cameraRight, r.torchParticleProgram.program.get(), -1},
        {"torch cameraUp_worldspace", r.torchParticleProgram.cameraUp, r.torchParticleProgram.program.get(), -1},
        {"torch billboardPosition", r.torchParticleProgram.billboardPosition, r.torchParticleProgram.program.get(), -1},
        {"torch billboardSize", r.torchParticleProgram.billboardSize, r.torchParticleProgram.program.get(), -1},
        {"torch particleTexture", r.torchParticleProgram.particleTexture, r.torchParticleProgram.program.get(), 0},
        {"bloom postProductionTexture", r.bloomProgram.postProductionTexture, r.bloomProgram.program.get(), 0},
        {"bloom brightPassTexture", r.bloomProgram.brightPassTexture, r.bloomProgram.program.get(), 0},
        {"bloom modelMatrix", r.bloomProgram.modelMatrix, r.bloomProgram.program.get(), -1},
        {"brightPass brightPassTexture", r.brightPassProgram.brightPassTexture, r.brightPassProgram.program.get(), 0},
        {"particle viewProjectionMatrix", r.particleProgram.viewProjectionMatrix, r.particleProgram.program.get(), -1},
        {"particle uvOffset", r.particleProgram.uvOffset, r.particleProgram.program.get(), -1},
        {"particle cameraRight_worldspace", r.particleProgram.cameraRight, r.particleProgram.program.get(), -1},
        {"particle cameraUp_worldspace", r.particleProgram.cameraUp, r.particleProgram.program.get(), -1},
        {"particle billboardPosition", r.particleProgram.billboardPosition, r.particleProgram.program.get(), -1},
        {"particle billboardSize", r.particleProgram.billboardSize, r.particleProgram.program.get(), -1},
        {"particle particleTexture", r.particleProgram.particleTexture, r.particleProgram.program.get(), 0},
        {"particle transparency", r.particleProgram.transparency, r.particleProgram.program.get(), -1},
        {"hBlur blurTexture", r.hBlurProgram.blurTexture, r.hBlurProgram.program.get(), 0},
        {"hBlur modelMatrix", r.hBlurProgram.modelMatrix, r.hBlurProgram.program.get(), -1},
        {"vBlur blurTexture", r.vBlurProgram.blurTexture, r.vBlurProgram.program.get(), 0},
        {"vBlur modelMatrix", r.vBlurProgram.modelMatrix, r.vBlurProgram.program.get(), -1},
    };
    for (const Uniform& u : uniforms) {
        SCOPED_TRACE(u.name);
        ASSERT_NE(u.program, nullptr);
        EXPECT_NE(u.program->programId, 0u);
        EXPECT_NE(u.location, -1);
        // Querying location -1 would raise GL_INVALID_OPERATION, and the pending error would then
        // also fail the glGetError check at the end.
        if (u.unit >= 0 && u.location != -1) {
            // Starting at -1 keeps a query that writes nothing from passing for unit 0.
            GLint unit = -1;
            glGetUniformiv(u.program->programId, u.location, &unit);
            EXPECT_EQ(unit, u.unit);
        }
    }
    // The torch's billboards share the particles' program type, but their shader has no transparency to find.
    EXPECT_EQ(r.torchParticleProgram.transparency, -1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Checks the state init leaves behind and then the images and framebuffers it made. The order
// counts: the current program and bound framebuffer have to be read before the checks below bind
// objects of their own.
TEST_F(GameRendererInit, TargetsAreCompleteAtTheirFixedSizes)
{
    GameRenderer renderer;
    testing::internal::CaptureStdout();
    renderer.init(window);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "");

    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), renderer.particleProgram.program->programId);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), renderer.bloomFramebuffer);

    glBindTexture(GL_TEXTURE_CUBE_MAP, renderer.shadowCubeMap);
    // The six face targets are consecutive enum values, so POSITIVE_X + 5 is NEGATIVE_Z.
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
    GLint compareMode = 0, compareFunc = 0, minFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_COMPARE_MODE, &compareMode);
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_COMPARE_FUNC, &compareFunc);
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, &minFilter);
    // With this compare mode a shadow sampler returns the outcome of a depth test instead of the
    // stored depth. Under GL_LEQUAL a reference of 0.4 against a stored 0.5 gives 1, while 0.6
    // gives 0; linear filtering can blend such outcomes at shadow edges.
    EXPECT_EQ(compareMode, GL_COMPARE_REF_TO_TEXTURE);
    EXPECT_EQ(compareFunc, GL_LEQUAL);
    EXPECT_EQ(minFilter, GL_LINEAR);

    for (GLuint texture : {renderer.sceneColorTexture, renderer.brightTexture, renderer.bloomTexture,
                           renderer.bloomSwapTexture}) {
        SCOPED_TRACE(texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        EXPECT_EQ(width, 1280);
        EXPECT_EQ(height, 800);
    }

    struct Target { const char* name; GLuint framebuffer; };
    for (const Target& target : {Target{"shadow", renderer.shadowFramebuffer}, Target{"scene", renderer.sceneFramebuffer},
                                 Target{"bloom", renderer.bloomFramebuffer}}) {
        SCOPED_TRACE(target.name);
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    }
    // Draw buffers belong to the framebuffer object, so the scene's must be bound for the query. A
    // new framebuffer has GL_NONE as its draw buffer 1; finding GL_COLOR_ATTACHMENT1 shows that
    // the second shader output was routed to the second image.
    glBindFramebuffer(GL_FRAMEBUFFER, renderer.sceneFramebuffer);
    GLint drawBuffer1 = 0;
    glGetIntegerv(GL_DRAW_BUFFER1, &drawBuffer1);
    EXPECT_EQ(drawBuffer1, GL_COLOR_ATTACHMENT1);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The limit is strict: 4095 bytes pass and 4096 do not. The path is relative, so the tests must
// run from the directory that holds assets.
TEST_F(GameRendererInit, EveryShaderFitsInOneRead)
{
    for (const auto& entry : fs::directory_iterator("assets/shader")) {
        SCOPED_TRACE(entry.path().string());
        EXPECT_LT(fs::file_size(entry.path()), 4096u);
    }
}

// The list holds pointers to the caller's meshes, in call order, and no copies. Here 3 + 0 + 1
// meshes give 4 entries: the empty call adds nothing, and other[0] follows at index 3.
TEST_F(GameRendererInit, OverlayTextAppendsEachMeshOfTheArray)
{
    GameRenderer renderer;
    Mesh glyphs[3];
    Mesh other[1];
    renderer.addOverlayText(glyphs, 3);
    renderer.addOverlayText(other, 0);
    renderer.addOverlayText(other, 1);
    ASSERT_EQ(renderer.overlayText.size(), 4u);
    EXPECT_EQ(renderer.overlayText[0], &glyphs[0]);
    EXPECT_EQ(renderer.overlayText[2], &glyphs[2]);
    EXPECT_EQ(renderer.overlayText[3], &other[0]);
}

namespace {

// A private copy of the shader tree in a fresh directory, to be broken by one test.
fs::path copyShaderTree()
{
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable array
    // and not a string literal.
    char pattern[] = "/tmp/dungeon-shaders-XXXXXX";
    const fs::path root = mkdtemp(pattern);
    fs::create_directories(root / "assets");
    fs::copy("assets/shader", root / "assets" / "shader");
    return root;
}

// An atexit handler takes no arguments, so the path to remove is passed through this variable.
fs::path copiedTree;

void removeCopiedTree()
{
    // The error_code overload reports file system failures without throwing; an exception leaving
    // an atexit handler would end the process through std::terminate and change how it exits.
    std::error_code ignored;
    fs::remove_all(copiedTree, ignored);
}

// Runs init in the copied tree with standard output joined to the error stream that the death test reads.
void initIn(const fs::path& root, Window* window)
{
    copiedTree = root;
    std::atexit(removeCopiedTree);
    // Code 2 differs from the 1 that the death test expects, so a failed chdir is not mistaken for
    // a shader failure.
    if (chdir(root.c_str()) != 0)
        std::exit(2);
    // Descriptor 1 now leads where 2 does, because EXPECT_EXIT matches only what arrives on
    // standard error.
    dup2(2, 1);
    GameRenderer renderer;
    renderer.init(window);
    std::exit(0);
}

} // namespace

// Each case spoils one file in its own copy of the tree and lets init fail in a child process, so
// the changed working directory and redirected output don't reach the test process.
TEST_F(GameRendererInit, BrokenShaderFileEndsTheProcessWithItsMessage)
{
    struct Case { const char* file; bool missing; const char* expected; };
    // A missing file gives two messages run together with no line break, the reader's and then the
    // program's. An oversized file gives only the second; its pattern is anchored to the start of
    // a line, so the reader's message directly in front of it would fail the match.
    const Case cases[] = {
        {"guiShader.frag", true, "File 'assets/shader/guiShader.frag' nbot foundShader fuckup \\(gui\\): "},
        {"multiLight.vert", true, "File 'assets/shader/multiLight.vert' nbot foundShader fuckup \\(multiLight\\): "},
        {"blur.frag", true, "File 'assets/shader/blur.frag' nbot foundShader fuckup \\(hBlur\\): "},
        {"particleShader.vert", true, "nbot foundShader fuckup \\(torch\\): "},
        {"shadowMap.frag", false, "(^|\n)Shader fuckup \\(depth\\): "},
        {"bloomShader.vert", false, "(^|\n)Shader fuckup \\(bloom\\): "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path root = copyShaderTree();
        const fs::path file = root / "assets" / "shader" / c.file;
        // The padding is newlines, which leave the GLSL valid, so length alone causes the failure.
        // A file of 1000 bytes gets 3096 of them. The subtraction is unsigned and needs a file of
        // at most 4096 bytes, which the size test above checks.
        if (c.missing) {
            fs::remove(file);
        } else {
            // One byte over what a single read accepts.
            std::ofstream(file, std::ios::app) << std::string(4096 - fs::file_size(file), '\n');
        }
        EXPECT_EXIT(initIn(root, window), testing::ExitedWithCode(1), c.expected);
        // The child's exit handler may have removed the tree already; remove_all accepts a missing
        // path, and this call covers a child that ended without running its handlers.
        fs::remove_all(root);
    }
}
