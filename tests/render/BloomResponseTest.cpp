// The glow of one bright texel, read back from the bloom image after the real bright and blur steps.
#include "RenderTestScene.h"

#include "game/SpellLight.h"
#include "render/PassObserver.h"
#include "support/GlTest.h"

#include <GL/glew.h>
#include <cmath>
#include <vector>

using BloomResponse = GlTest;

namespace {

constexpr int width = 1280;
constexpr int height = 800;
constexpr int sourceX = 640;
constexpr int sourceY = 400;

// Leaves one full-bright texel in the bright image just before the bright step reads it.
class ImpulseWriter : public PassObserver {
public:
    explicit ImpulseWriter(GLuint brightTexture) : brightTexture(brightTexture), texels(width * height * 4, 0)
    {
        for (int c = 0; c < 4; ++c)
            texels[(sourceY * width + sourceX) * 4 + c] = 255;
    }
    void passBegins(RenderPass pass) override
    {
        if (pass != RenderPass::Bright)
            return;
        glBindTexture(GL_TEXTURE_2D, brightTexture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    }
    void passEnds(RenderPass) override {}

private:
    GLuint brightTexture;
    std::vector<uint8_t> texels;
};

// The red channel of the bloom image around the source, dx and dy counted from it.
class Response {
public:
    explicit Response(GLuint texture) : values(width * height * 4)
    {
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, values.data());
    }
    float operator()(int dx, int dy) const { return values[((sourceY + dy) * width + sourceX + dx) * 4]; }

private:
    std::vector<float> values;
};

Response respond(RenderTestScene& scene)
{
    ImpulseWriter impulse(scene.renderer.brightTexture);
    scene.renderer.passObserver = &impulse;
    scene.render();
    scene.renderer.passObserver = nullptr;
    return Response(scene.renderer.bloomTexture);
}

} // namespace

TEST_F(BloomResponse, OneBrightTexelGlowsRoundAndSmooth)
{
    RenderTestScene scene(window);
    game::SpellLight off;
    scene.lights = {&off};
    // Float bloom images show the kernel itself, free of the 8-bit steps of the real ones.
    for (GLuint texture : {scene.renderer.bloomTexture, scene.renderer.bloomSwapTexture}) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
    }
    const Response k = respond(scene);
    const float peak = k(0, 0);
    ASSERT_GT(peak, 0.0f);

    const int reach = 14;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            SCOPED_TRACE(testing::Message() << "at " << dx << ", " << dy);
            const float here = k(dx, dy);
            // Mirrored in either axis and across the diagonal.
            EXPECT_NEAR(here, k(-dx, dy), 0.002f * peak);
            EXPECT_NEAR(here, k(dx, -dy), 0.002f * peak);
            EXPECT_NEAR(here, k(dy, dx), 0.002f * peak);
            // Glow everywhere within the radius; and apart from the source, every glowing texel has a brighter
            // neighbour, so there is no second maximum.
            if (dx * dx + dy * dy <= 100) {
                EXPECT_GT(here, 0.0f);
            }
            if ((dx != 0 || dy != 0) && here > 0.0f) {
                float brightest = 0.0f;
                for (int ny = -1; ny <= 1; ++ny)
                    for (int nx = -1; nx <= 1; ++nx)
                        brightest = std::max(brightest, k(dx + nx, dy + ny));
                EXPECT_GT(brightest, here);
            }
        }
    }
    // Falling off along the axes and the diagonals.
    for (int r = 0; r < reach; ++r) {
        SCOPED_TRACE(testing::Message() << "step " << r);
        EXPECT_LE(k(r + 1, 0), k(r, 0));
        EXPECT_LE(k(r + 1, r + 1), k(r, r));
    }
    // Round: texels at the same distance, on an axis or off it, glow alike.
    struct Pair { int ax, ay, bx, by; };
    for (const Pair& p : {Pair{5, 0, 3, 4}, Pair{5, 5, 7, 1}, Pair{10, 0, 6, 8}, Pair{5, 5, 1, 7}}) {
        SCOPED_TRACE(testing::Message() << p.ax << "," << p.ay << " against " << p.bx << "," << p.by);
        EXPECT_NEAR(k(p.bx, p.by) / k(p.ax, p.ay), 1.0f, 0.04f);
    }
    // Wide enough to read as a glow: at 1 % of the screen's height it still holds a good part of the peak.
    EXPECT_GT(k(8, 0), 0.05f * peak);
}

TEST_F(BloomResponse, EightBitBloomImagesKeepTheGlowSymmetric)
{
    RenderTestScene scene(window);
    game::SpellLight off;
    scene.lights = {&off};
    const Response k = respond(scene);
    const float peak = k(0, 0);
    EXPECT_GT(peak, 0.0f);
    for (int dy = -12; dy <= 12; ++dy) {
        for (int dx = -12; dx <= 12; ++dx) {
            SCOPED_TRACE(testing::Message() << "at " << dx << ", " << dy);
            EXPECT_LE(k(dx, dy), peak);
            EXPECT_NEAR(k(dx, dy), k(-dx, -dy), 1.5f / 255.0f);
            EXPECT_NEAR(k(dx, dy), k(dy, dx), 1.5f / 255.0f);
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
