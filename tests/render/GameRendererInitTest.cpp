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

TEST_F(GameRendererInit, ConstructedRecordHoldsNothing)
{
    GameRenderer renderer;
    EXPECT_TRUE(renderer.meshes.empty());
    EXPECT_TRUE(renderer.materials.empty());
    EXPECT_TRUE(renderer.overlayText.empty());
    EXPECT_EQ(renderer.window, nullptr);
    EXPECT_EQ(renderer.litProgram, nullptr);
    EXPECT_EQ(renderer.litShadowMapLocation, -1);
    EXPECT_EQ(renderer.particleTransparencyLocation, -1);
    EXPECT_EQ(renderer.shadowCubeMap, 0u);
    EXPECT_EQ(renderer.bloomFramebuffer, 0u);
}

TEST_F(GameRendererInit, EveryUniformIsFoundAndEverySamplerHasItsUnit)
{
    GameRenderer renderer;
    renderer.init(window);
    EXPECT_EQ(renderer.window, window);

    struct Uniform { const char* name; GLint location; ShaderProgram* program; GLint unit; };
    const GameRenderer& r = renderer;
    const Uniform uniforms[] = {
        {"lit modelMatrix", r.litModelMatrixLocation, r.litProgram.get(), -1},
        {"lit viewMatrix", r.litViewMatrixLocation, r.litProgram.get(), -1},
        {"lit projectionMatrix", r.litProjectionMatrixLocation, r.litProgram.get(), -1},
        {"lit lightPosition", r.litLightPositionLocation, r.litProgram.get(), -1},
        {"lit lightColor", r.litLightColorLocation, r.litProgram.get(), -1},
        {"lit lightPower", r.litLightPowerLocation, r.litProgram.get(), -1},
        {"lit numLights", r.litNumLightsLocation, r.litProgram.get(), -1},
        {"lit colorTexture", r.litColorTextureLocation, r.litProgram.get(), 0},
        {"lit normalTexture", r.litNormalTextureLocation, r.litProgram.get(), 1},
        {"lit specularTexture", r.litSpecularTextureLocation, r.litProgram.get(), 2},
        {"lit shadowMap", r.litShadowMapLocation, r.litProgram.get(), 3},
        {"font modelMatrix", r.fontModelMatrixLocation, r.fontProgram.get(), -1},
        {"font uvMatrix", r.fontUvMatrixLocation, r.fontProgram.get(), -1},
        {"font fontTexture", r.fontTextureLocation, r.fontProgram.get(), 0},
        {"gui modelMatrix", r.guiModelMatrixLocation, r.guiProgram.get(), -1},
        {"gui uvMatrix", r.guiUvMatrixLocation, r.guiProgram.get(), -1},
        {"gui guiTexture", r.guiTextureLocation, r.guiProgram.get(), 0},
        {"shadow depthMVP", r.shadowDepthMvpLocation, r.shadowProgram.get(), -1},
        {"torch viewProjectionMatrix", r.torchViewProjectionMatrixLocation, r.torchParticleProgram.get(), -1},
        {"torch uvOffset", r.torchUvOffsetLocation, r.torchParticleProgram.get(), -1},
        {"torch cameraRight_worldspace", r.torchCameraRightLocation, r.torchParticleProgram.get(), -1},
        {"torch cameraUp_worldspace", r.torchCameraUpLocation, r.torchParticleProgram.get(), -1},
        {"torch billboardPosition", r.torchBillboardPositionLocation, r.torchParticleProgram.get(), -1},
        {"torch billboardSize", r.torchBillboardSizeLocation, r.torchParticleProgram.get(), -1},
        {"torch particleTexture", r.torchParticleTextureLocation, r.torchParticleProgram.get(), 0},
        {"bloom postProductionTexture", r.bloomPostProductionTextureLocation, r.bloomProgram.get(), 0},
        {"bloom brightPassTexture", r.bloomBrightPassTextureLocation, r.bloomProgram.get(), 0},
        {"bloom modelMatrix", r.bloomModelMatrixLocation, r.bloomProgram.get(), -1},
        {"brightPass brightPassTexture", r.brightPassTextureLocation, r.brightPassProgram.get(), 0},
        {"particle viewProjectionMatrix", r.particleViewProjectionMatrixLocation, r.particleProgram.get(), -1},
        {"particle uvOffset", r.particleUvOffsetLocation, r.particleProgram.get(), -1},
        {"particle cameraRight_worldspace", r.particleCameraRightLocation, r.particleProgram.get(), -1},
        {"particle cameraUp_worldspace", r.particleCameraUpLocation, r.particleProgram.get(), -1},
        {"particle billboardPosition", r.particleBillboardPositionLocation, r.particleProgram.get(), -1},
        {"particle billboardSize", r.particleBillboardSizeLocation, r.particleProgram.get(), -1},
        {"particle particleTexture", r.particleTextureLocation, r.particleProgram.get(), 0},
        {"particle transparency", r.particleTransparencyLocation, r.particleProgram.get(), -1},
        {"hBlur blurTexture", r.hBlurTextureLocation, r.hBlurProgram.get(), 0},
        {"hBlur modelMatrix", r.hBlurModelMatrixLocation, r.hBlurProgram.get(), -1},
        {"vBlur blurTexture", r.vBlurTextureLocation, r.vBlurProgram.get(), 0},
        {"vBlur modelMatrix", r.vBlurModelMatrixLocation, r.vBlurProgram.get(), -1},
    };
    for (const Uniform& u : uniforms) {
        SCOPED_TRACE(u.name);
        ASSERT_NE(u.program, nullptr);
        EXPECT_NE(u.program->programId, 0u);
        EXPECT_NE(u.location, -1);
        if (u.unit >= 0 && u.location != -1) {
            GLint unit = -1;
            glGetUniformiv(u.program->programId, u.location, &unit);
            EXPECT_EQ(unit, u.unit);
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GameRendererInit, TargetsAreCompleteAtTheirFixedSizes)
{
    GameRenderer renderer;
    testing::internal::CaptureStdout();
    renderer.init(window);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "");

    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), renderer.particleProgram->programId);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), renderer.bloomFramebuffer);

    glBindTexture(GL_TEXTURE_CUBE_MAP, renderer.shadowCubeMap);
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
    glBindFramebuffer(GL_FRAMEBUFFER, renderer.sceneFramebuffer);
    GLint drawBuffer1 = 0;
    glGetIntegerv(GL_DRAW_BUFFER1, &drawBuffer1);
    EXPECT_EQ(drawBuffer1, GL_COLOR_ATTACHMENT1);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GameRendererInit, EveryShaderFitsInOneRead)
{
    for (const auto& entry : fs::directory_iterator("assets/shader")) {
        SCOPED_TRACE(entry.path().string());
        EXPECT_LT(fs::file_size(entry.path()), 4096u);
    }
}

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
    char pattern[] = "/tmp/dungeon-shaders-XXXXXX";
    const fs::path root = mkdtemp(pattern);
    fs::create_directories(root / "assets");
    fs::copy("assets/shader", root / "assets" / "shader");
    return root;
}

fs::path copiedTree;

void removeCopiedTree()
{
    std::error_code ignored;
    fs::remove_all(copiedTree, ignored);
}

// Runs init in the copied tree with standard output joined to the error stream that the death test reads.
void initIn(const fs::path& root, Window* window)
{
    copiedTree = root;
    std::atexit(removeCopiedTree);
    if (chdir(root.c_str()) != 0)
        std::exit(2);
    dup2(2, 1);
    GameRenderer renderer;
    renderer.init(window);
    std::exit(0);
}

} // namespace

TEST_F(GameRendererInit, BrokenShaderFileEndsTheProcessWithItsMessage)
{
    struct Case { const char* file; bool missing; const char* expected; };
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
        if (c.missing) {
            fs::remove(file);
        } else {
            // One byte over what a single read accepts.
            std::ofstream(file, std::ios::app) << std::string(4096 - fs::file_size(file), '\n');
        }
        EXPECT_EXIT(initIn(root, window), testing::ExitedWithCode(1), c.expected);
        fs::remove_all(root);
    }
}
