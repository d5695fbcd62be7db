// The renderer at the drawable's size: after a resize every screen target has it and every pass but the shadow faces
// draws at it; a steady size remakes nothing.
#include "RenderTestScene.h"

#include "readback/FrameReadback.h"
#include "render/PassObserver.h"
#include "support/GlTest.h"

#include <GL/glew.h>
#include <array>
#include <map>

namespace {

using Viewport = std::array<GLint, 4>;

// The viewport that each pass drew at, as it stood when the pass ended, and the frame before it is presented.
class ViewportRecorder : public PassObserver {
public:
    void passBegins(RenderPass) override {}
    void passEnds(RenderPass pass) override
    {
        Viewport viewport = {};
        glGetIntegerv(GL_VIEWPORT, viewport.data());
        viewports[pass] = viewport;
        if (pass == RenderPass::Overlay)
            frame = readback::framebuffer(viewport[2], viewport[3]);
    }

    std::map<RenderPass, Viewport> viewports;
    Picture frame;
};

struct Size {
    GLint width;
    GLint height;
};

Size textureSize(GLuint texture)
{
    Size size = {};
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &size.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &size.height);
    return size;
}

// The scene framebuffer's depth renderbuffer, found through its attachment.
Size sceneDepthSize(const GameRenderer& renderer)
{
    glBindFramebuffer(GL_FRAMEBUFFER, renderer.framebufferName(GameRenderer::Framebuffer::Scene));
    GLint name = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME,
                                          &name);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Size size = {};
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(name));
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &size.width);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &size.height);
    return size;
}

constexpr GameRenderer::Image screenImages[] = {GameRenderer::Image::SceneColor, GameRenderer::Image::Bright,
                                                GameRenderer::Image::Bloom, GameRenderer::Image::BloomSwap};

std::array<GLuint, 4> screenImageNames(const GameRenderer& renderer)
{
    std::array<GLuint, 4> names = {};
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = renderer.imageName(screenImages[i]);
    return names;
}

class TargetResize : public GlTest {
protected:
    void TearDown() override
    {
        resizeWindow(1280, 800);
        window->readDrawableSize();
    }
};

TEST_F(TargetResize, TargetsAndViewportsFollowTheDrawable)
{
    RenderTestScene scene(window);
    Material* stone = scene.addMaterial(testmaterial::stoneDiffuse, testmaterial::stoneNormal,
                                        testmaterial::stoneSpecular);
    scene.addRoom(stone, stone, stone);
    game::SpellLight light = whiteLightAt({0.0f, 3.0f, 0.0f});
    scene.lights.push_back(&light);
    ViewportRecorder recorder;
    scene.renderer.setPassObserver(&recorder);

    // Smaller, odd-sized and of another shape, larger than the virtual screen.
    for (const Size size : {Size{640, 400}, Size{1023, 641}, Size{1600, 1000}}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        ASSERT_TRUE(resizeWindow(size.width, size.height));
        ASSERT_TRUE(window->readDrawableSize());
        scene.renderer.resizeTargets(window->width, window->height);
        scene.camera.viewportWidth = window->width;
        scene.camera.viewportHeight = window->height;
        scene.camera.projectionDirty = true;
        recorder.viewports.clear();
        scene.render();
        // The room seen whole at each size, lit about the box.
        saveArtefact(recorder.frame, "target_resize_" + std::to_string(size.width) + "x" + std::to_string(size.height));
        EXPECT_GT(recorder.frame.meanBrightness(0, 0, size.width, size.height), 10.0);

        EXPECT_EQ(scene.renderer.getTargetWidth(), size.width);
        EXPECT_EQ(scene.renderer.getTargetHeight(), size.height);
        for (const GameRenderer::Image image : screenImages) {
            SCOPED_TRACE(static_cast<int>(image));
            const Size made = textureSize(scene.renderer.imageName(image));
            EXPECT_EQ(made.width, size.width);
            EXPECT_EQ(made.height, size.height);
        }
        const Size depth = sceneDepthSize(scene.renderer);
        EXPECT_EQ(depth.width, size.width);
        EXPECT_EQ(depth.height, size.height);
        for (const GameRenderer::Framebuffer target : {GameRenderer::Framebuffer::Scene,
                                                       GameRenderer::Framebuffer::Bloom}) {
            glBindFramebuffer(GL_FRAMEBUFFER, scene.renderer.framebufferName(target));
            EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);

        ASSERT_EQ(recorder.viewports.size(), static_cast<size_t>(renderPassCount));
        // The faces are kept while the light and the stone stand still; drawn, they are drawn at their own size.
        if (scene.renderer.getPassDraws(RenderPass::ShadowFaces) > 0) {
            EXPECT_EQ(recorder.viewports[RenderPass::ShadowFaces], (Viewport{0, 0, 1024, 1024}));
        }
        for (const RenderPass pass : {RenderPass::Lit, RenderPass::Billboards, RenderPass::Bright, RenderPass::Blurs,
                                      RenderPass::Composite, RenderPass::Overlay}) {
            SCOPED_TRACE(static_cast<int>(pass));
            EXPECT_EQ(recorder.viewports[pass], (Viewport{0, 0, size.width, size.height}));
        }

        // At a steady size, neither a frame nor a second resize to the same size makes a target anew.
        const std::array<GLuint, 4> made = screenImageNames(scene.renderer);
        scene.renderer.resizeTargets(window->width, window->height);
        scene.render();
        EXPECT_EQ(screenImageNames(scene.renderer), made);
    }
    scene.renderer.setPassObserver(nullptr);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
