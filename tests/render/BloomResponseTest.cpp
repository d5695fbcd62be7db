// The glow of bright texels through the real bright, blur and composite steps: the half-resolution image in the bloom
// image's lower-left quarter, and what the composite lays over a black scene in the window.
#include "RenderTestScene.h"

#include "game/SpellLight.h"
#include "render/PassObserver.h"
#include "support/GlTest.h"

#include <GL/glew.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

using BloomResponse = GlTest;

namespace {

constexpr int width = 1280;
constexpr int height = 800;
constexpr int quarterWidth = width / 2;
constexpr int quarterHeight = height / 2;
// The bright image's texels (640, 400) and (641, 401) halve into the quarter's texel (320, 200), whose centre lies
// between the window pixels 640 and 641 across and 400 and 401 up.
constexpr int blockX = 320;
constexpr int blockY = 200;

// Runs test code at the start or end of the post-processing steps, where the renderer tells its observer.
class StepHooks : public PassObserver {
public:
    std::function<void()> beforeBright;
    std::function<void()> afterBright;
    std::function<void()> beforeBlurs;

    void passBegins(RenderPass pass) override
    {
        if (pass == RenderPass::Bright && beforeBright)
            beforeBright();
        if (pass == RenderPass::Blurs && beforeBlurs)
            beforeBlurs();
    }
    void passEnds(RenderPass pass) override
    {
        if (pass == RenderPass::Bright && afterBright)
            afterBright();
    }
};

void writeBright(GLuint brightTexture, const std::vector<float>& texels)
{
    glBindTexture(GL_TEXTURE_2D, brightTexture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_FLOAT, texels.data());
}

// Fills a rectangle of a float image with one grey value.
void fillRect(GLuint texture, int x, int y, int w, int h, float value)
{
    const std::vector<float> texels(static_cast<size_t>(w) * h * 4, value);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_FLOAT, texels.data());
}

// The red channel of a bloom image, read back as floats; (x, y) in texels from its lower-left corner.
class BloomImage {
public:
    explicit BloomImage(GLuint texture) : values(static_cast<size_t>(width) * height * 4)
    {
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, values.data());
    }
    float operator()(int x, int y, int channel = 0) const
    {
        return values[(static_cast<size_t>(y) * width + x) * 4 + channel];
    }

private:
    std::vector<float> values;
};

// The window's red channel counted from the block's lower-left pixel (640, 400), up and to the right, in 8-bit levels;
// its mirror image about the block's centre is (1 - dx, 1 - dy).
class ScreenGlow {
public:
    explicit ScreenGlow(Picture image) : picture(std::move(image)) {}
    int operator()(int dx, int dy) const { return picture.at(2 * blockX + dx, height - 1 - (2 * blockY + dy), 0); }

    Picture picture;
};

// The glow of the whole bloom chain on a black scene: no meshes, the only light switched off.
struct DarkScene {
    explicit DarkScene(Window* window) : scene(window)
    {
        scene.lights = {&off};
        scene.renderer.setPassObserver(&hooks);
    }
    ~DarkScene() { scene.renderer.setPassObserver(nullptr); }

    RenderTestScene scene;
    game::SpellLight off;
    StepHooks hooks;
};

// A cheap repeatable spread of 8-bit values.
uint8_t scatter(int x, int y, int c)
{
    const uint32_t h = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u) ^
                       (static_cast<uint32_t>(c) * 83492791u);
    return static_cast<uint8_t>((h ^ (h >> 13)) * 2654435761u >> 24);
}

// The bright image keeps half the glow in 10 linear bits: the scatter's values as levels of it, the top ones capped.
float level(int x, int y, int c)
{
    return std::min(scatter(x, y, c) * 5, 1023) / 1023.0f;
}

Picture enlargedCrop(const Picture& picture, int left, int top, int size, int scale)
{
    Picture part;
    part.width = size * scale;
    part.height = size * scale;
    for (int y = 0; y < size * scale; ++y)
        for (int x = 0; x < size * scale; ++x)
            for (int c = 0; c < 4; ++c)
                part.rgba.push_back(picture.at(left + x / scale, top + y / scale, c));
    return part;
}

} // namespace

TEST_F(BloomResponse, BrightStepHalvesTheBrightImageIntoTheLowerLeftQuarter)
{
    DarkScene dark(window);
    GameRenderer& renderer = dark.scene.renderer;
    dark.scene.useFloatBloomImages();
    std::vector<float> bright(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c)
                bright[(static_cast<size_t>(y) * width + x) * 4 + c] = level(x, y, c);
    int wrong = 0;
    dark.hooks.beforeBright = [&] { writeBright(renderer.imageName(GameRenderer::Image::Bright), bright); };
    dark.hooks.afterBright = [&] {
        const BloomImage image(renderer.imageName(GameRenderer::Image::Bloom));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool inside = x < quarterWidth && y < quarterHeight;
                for (int c = 0; c < 3; ++c) {
                    // The block's mean of the bright image's texels, as they are stored.
                    float expected = 0.0f;
                    if (inside) {
                        for (int by = 0; by < 2; ++by)
                            for (int bx = 0; bx < 2; ++bx)
                                expected += level(2 * x + bx, 2 * y + by, c) * 0.25f;
                    }
                    const float got = image(x, y, c);
                    if (std::fabs(got - expected) > 1e-5f && wrong++ == 0)
                        ADD_FAILURE() << "at " << x << ", " << y << " channel " << c << ": " << got << " where "
                                      << expected << " was due";
                }
            }
        }
    };
    dark.scene.render();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(BloomResponse, OneBrightTexelGlowsRoundAndSmoothInTheQuarter)
{
    DarkScene dark(window);
    GameRenderer& renderer = dark.scene.renderer;
    dark.scene.useFloatBloomImages();
    std::vector<float> bright(static_cast<size_t>(width) * height * 4, 0.0f);
    for (int c = 0; c < 4; ++c)
        bright[(static_cast<size_t>(2 * blockY) * width + 2 * blockX) * 4 + c] = 1.0f;
    dark.hooks.beforeBright = [&] { writeBright(renderer.imageName(GameRenderer::Image::Bright), bright); };
    dark.scene.render();
    const BloomImage image(renderer.imageName(GameRenderer::Image::Bloom));
    const auto k = [&](int dx, int dy) { return image(blockX + dx, blockY + dy); };
    const float peak = k(0, 0);
    ASSERT_GT(peak, 0.0f);

    // In half-resolution texels, so the reach of 7 is 14 window pixels.
    const int reach = 7;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            SCOPED_TRACE(testing::Message() << "at " << dx << ", " << dy);
            const float here = k(dx, dy);
            // Mirrored about the block's texel in either axis and across the diagonal.
            EXPECT_NEAR(here, k(-dx, dy), 0.002f * peak);
            EXPECT_NEAR(here, k(dx, -dy), 0.002f * peak);
            EXPECT_NEAR(here, k(dy, dx), 0.002f * peak);
            // Glow everywhere within the radius; and apart from the source, every glowing texel has a brighter
            // neighbour, so there is no second maximum.
            if (dx * dx + dy * dy <= 25) {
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
    EXPECT_NEAR(k(3, 4) / k(5, 0), 1.0f, 0.04f);
    // Wide enough to read as a glow: 4 texels here are 8 window pixels, 1 % of the screen's height.
    EXPECT_GT(k(4, 0), 0.05f * peak);
    // The mean of the block that the lone texel stands in is all there is to spread.
    double sum = 0.0;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            sum += k(dx, dy);
    EXPECT_NEAR(sum, 0.25, 0.005);
}

TEST_F(BloomResponse, NothingBesideTheQuarterReachesTheGlow)
{
    DarkScene dark(window);
    GameRenderer& renderer = dark.scene.renderer;
    dark.scene.useFloatBloomImages();
    // What the bloom images hold beside the quarter is not glow: full white there, around a black quarter.
    dark.hooks.beforeBlurs = [&] {
        fillRect(renderer.imageName(GameRenderer::Image::BloomSwap), 0, 0, width, height, 1.0f);
        fillRect(renderer.imageName(GameRenderer::Image::Bloom), quarterWidth, 0, width - quarterWidth, height, 1.0f);
        fillRect(renderer.imageName(GameRenderer::Image::Bloom), 0, quarterHeight, quarterWidth, height - quarterHeight, 1.0f);
    };
    const Picture picture = dark.scene.frame();
    saveArtefact(picture, "bloom_nothing_beside_the_quarter");

    const BloomImage image(renderer.imageName(GameRenderer::Image::Bloom));
    float brightest = 0.0f;
    for (int y = 0; y < quarterHeight; ++y)
        for (int x = 0; x < quarterWidth; ++x)
            brightest = std::max(brightest, image(x, y));
    EXPECT_LT(brightest, 1e-4f);
    int brightestPixel = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                brightestPixel = std::max(brightestPixel, static_cast<int>(picture.at(x, y, c)));
    EXPECT_EQ(brightestPixel, 0);
}

TEST_F(BloomResponse, OneGlowingTexelLightsARoundSmoothSpotOnTheScreen)
{
    DarkScene dark(window);
    GameRenderer& renderer = dark.scene.renderer;
    dark.scene.useFloatBloomImages();
    // A lone texel of the bright image spreads too thinly for 8 window bits to show its shape, so the glow
    // goes into the quarter straight, strong enough to light the spot well below white.
    dark.hooks.beforeBlurs = [&] { fillRect(renderer.imageName(GameRenderer::Image::Bloom), blockX, blockY, 1, 1, 8.0f); };
    const ScreenGlow g(dark.scene.frame());
    saveArtefact(enlargedCrop(g.picture, 2 * blockX - 24, height - 2 * blockY - 24, 48, 8), "bloom_screen_response");

    const int peak = g(0, 0);
    ASSERT_GT(peak, 100);
    ASSERT_LT(peak, 250);
    const int reach = 16;
    for (int dy = 1 - reach; dy <= reach; ++dy) {
        for (int dx = 1 - reach; dx <= reach; ++dx) {
            SCOPED_TRACE(testing::Message() << "at " << dx << ", " << dy);
            const int here = g(dx, dy);
            // Centred on the block: mirrored about its centre in either axis and across the diagonal.
            EXPECT_NEAR(here, g(1 - dx, dy), 1);
            EXPECT_NEAR(here, g(dx, 1 - dy), 1);
            EXPECT_NEAR(here, g(dy, dx), 1);
            EXPECT_LE(here, peak);
            const double x = dx - 0.5;
            const double y = dy - 0.5;
            if (x * x + y * y <= 100.0) {
                EXPECT_GT(here, 0);
            }
        }
    }
    // Away from the centre every row and column falls off, and smoothly: the enlargement is bilinear, with no
    // steps where one half-resolution texel gives way to the next.
    for (int across = 1 - reach; across <= reach; ++across) {
        for (int along = 1; along < reach; ++along) {
            SCOPED_TRACE(testing::Message() << "row or column " << across << ", step " << along);
            EXPECT_LE(g(along + 1, across), g(along, across));
            EXPECT_LE(g(across, along + 1), g(across, along));
            EXPECT_LE(std::abs(g(along + 1, across) - 2 * g(along, across) + g(along - 1, across)), 0.1 * peak);
            EXPECT_LE(std::abs(g(across, along + 1) - 2 * g(across, along) + g(across, along - 1)), 0.1 * peak);
        }
    }
    // Round: pixels at the same distance from the centre, near an axis or on the diagonal, glow alike.
    struct Pair { int ax, ay, bx, by; };
    for (const Pair& p : {Pair{1, 4, 3, 3}, Pair{2, 6, 4, 5}, Pair{1, 7, 4, 6}, Pair{3, 8, 5, 7}}) {
        SCOPED_TRACE(testing::Message() << p.ax << "," << p.ay << " against " << p.bx << "," << p.by);
        const int a = g(p.ax, p.ay);
        EXPECT_NEAR(g(p.bx, p.by), a, 0.04 * a + 1.0);
    }
    // As wide as a Gaussian of 4 pixels: 8 pixels out it still holds a good part of the peak ...
    EXPECT_GT(g(9, 0), 0.05 * peak);
    EXPECT_GT(g(0, 9), 0.05 * peak);
    // ... and its spread across is about 4 pixels.
    double sum = 0.0;
    double moment = 0.0;
    for (int dy = 1 - reach; dy <= reach; ++dy) {
        for (int dx = 1 - reach; dx <= reach; ++dx) {
            sum += g(dx, dy);
            moment += g(dx, dy) * (dx - 0.5) * (dx - 0.5);
        }
    }
    EXPECT_NEAR(std::sqrt(moment / sum), 4.0, 0.4);
}

TEST_F(BloomResponse, EightBitBloomImagesKeepTheGlowSymmetric)
{
    DarkScene dark(window);
    GameRenderer& renderer = dark.scene.renderer;
    std::vector<float> bright(static_cast<size_t>(width) * height * 4, 0.0f);
    for (int y = 2 * blockY; y < 2 * blockY + 2; ++y)
        for (int x = 2 * blockX; x < 2 * blockX + 2; ++x)
            for (int c = 0; c < 4; ++c)
                bright[(static_cast<size_t>(y) * width + x) * 4 + c] = 1.0f;
    dark.hooks.beforeBright = [&] { writeBright(renderer.imageName(GameRenderer::Image::Bright), bright); };
    const ScreenGlow g(dark.scene.frame());
    const BloomImage image(renderer.imageName(GameRenderer::Image::Bloom));
    const auto k = [&](int dx, int dy) { return image(blockX + dx, blockY + dy); };

    const float peak = k(0, 0);
    EXPECT_GT(peak, 0.0f);
    for (int dy = -6; dy <= 6; ++dy) {
        for (int dx = -6; dx <= 6; ++dx) {
            SCOPED_TRACE(testing::Message() << "quarter at " << dx << ", " << dy);
            EXPECT_LE(k(dx, dy), peak);
            EXPECT_NEAR(k(dx, dy), k(-dx, -dy), 1.5f / 255.0f);
            EXPECT_NEAR(k(dx, dy), k(dy, dx), 1.5f / 255.0f);
        }
    }
    // On the screen the glow counts double, and so do the steps of the bloom image.
    const int screenPeak = g(0, 0);
    EXPECT_GT(screenPeak, 0);
    for (int dy = -12; dy <= 13; ++dy) {
        for (int dx = -12; dx <= 13; ++dx) {
            SCOPED_TRACE(testing::Message() << "screen at " << dx << ", " << dy);
            EXPECT_LE(g(dx, dy), screenPeak);
            EXPECT_NEAR(g(dx, dy), g(1 - dx, 1 - dy), 3);
            EXPECT_NEAR(g(dx, dy), g(dy, dx), 3);
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
