// How much glow the passes hand to the bloom: blended billboards add up in linear light, the fill light adds none,
// and a still flame's glow changes with its animation frame no more than the flame does.
#include "RenderTestScene.h"

#include "game/SpellLight.h"
#include "particles/BillboardPicture.h"
#include "particles/ParticleEmitter.h"
#include "render/PassObserver.h"
#include "support/GlTest.h"

#include <GL/glew.h>
#include <cmath>
#include <string>
#include <vector>

using namespace testmaterial;

using Glow = GlTest;

namespace {

constexpr int width = 1280;
constexpr int height = 800;

// The glow that the bright step leaves in the bloom image's quarter, in linear light: texel by texel, and summed.
class GlowMeter : public PassObserver {
public:
    void passBegins(RenderPass) override {}
    void passEnds(RenderPass pass) override
    {
        if (pass != RenderPass::Bright)
            return;
        texels.resize(static_cast<size_t>(width) * height * 4);
        glBindTexture(GL_TEXTURE_2D, bloomTexture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, texels.data());
        total = glm::dvec3(0.0);
        for (int y = 0; y < height / 2; ++y)
            for (int x = 0; x < width / 2; ++x)
                total += glm::dvec3(at(x, y));
    }
    // The quarter's texel (x, y), counted from the lower-left corner.
    glm::vec3 at(int x, int y) const
    {
        const float* texel = &texels[(static_cast<size_t>(y) * width + x) * 4];
        return glm::vec3(texel[0], texel[1], texel[2]);
    }

    GLuint bloomTexture = 0;
    std::vector<float> texels;
    glm::dvec3 total = glm::dvec3(0.0);
};

// A scene without light or meshes unless a test adds them, its glow measured every frame.
struct MeteredScene {
    explicit MeteredScene(Window* window) : scene(window)
    {
        scene.useFloatBloomImages();
        meter.bloomTexture = scene.renderer.imageName(GameRenderer::Image::Bloom);
        scene.renderer.setPassObserver(&meter);
        scene.lights = {&off};
    }
    ~MeteredScene() { scene.renderer.setPassObserver(nullptr); }

    glm::dvec3 glow()
    {
        scene.render();
        return meter.total;
    }

    RenderTestScene scene;
    game::SpellLight off;
    GlowMeter meter;
};

double relativeChange(double from, double to)
{
    return std::fabs(to - from) / from;
}

glm::vec4 white(float, float)
{
    return glm::vec4(1.0f);
}

} // namespace

TEST_F(Glow, TwoOverlappingAdditiveParticlesGlowAsTheirSum)
{
    MeteredScene metered(window);
    RenderTestScene& scene = metered.scene;
    // Hot enough in every channel to glow: the particle shader lifts such a texel to twice its value.
    ParticleEmitter fire(BillboardPicture{createBillboardQuad(1.0f), scene.makeTexture([](float, float) {
                             return glm::vec4(1.0f, 0.9f, 0.8f, 1.0f);
                         })},
                         1.0f);
    fire.blendMode = BlendMode::Additive;
    for (float transparency : {0.5f, 0.3f}) {
        Particle particle;
        particle.position = glm::vec3(0.0f, 0.5f, 0.0f);
        particle.size = glm::vec2(1.0f, 1.0f);
        particle.transparency = transparency;
        fire.particles.push_back(particle);
    }
    ParticleSystem system;
    system.addEmitter(&fire);
    system.active = true;
    scene.particleSystems = {&system};

    const std::vector<Particle> both = fire.particles;
    fire.particles = {both[0]};
    const glm::dvec3 first = metered.glow();
    fire.particles = {both[1]};
    const glm::dvec3 second = metered.glow();
    fire.particles = both;
    const glm::dvec3 together = metered.glow();
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE("channel " + std::to_string(c));
        ASSERT_GT(first[c], 0.0);
        EXPECT_NEAR(together[c] / (first[c] + second[c]), 1.0, 0.01);
        // The glow follows each particle's transparency, as its colour over the scene does.
        EXPECT_NEAR(second[c] / first[c], 0.3 / 0.5, 0.01);
    }
}

TEST_F(Glow, AStillFlamesGlowFollowsItsAnimationFrames)
{
    MeteredScene metered(window);
    RenderTestScene& scene = metered.scene;
    // The real flame atlas, as the level's torch shows it, seen from close by.
    scene.torchFlames = std::make_unique<TorchFlames>();
    scene.torchFlames->addFlame(0.0f, 0.5f, 0.0f);
    Flame& flame = scene.torchFlames->flames.back();
    flame.lifetime = 1.0f;
    scene.camera.position = glm::vec3(0.0f, 0.5f, -0.8f);
    scene.camera.rotation = glm::vec3(0.0f);
    scene.camera.viewDirty = true;
    // For each texel of the glow's quarter: the flame's own light over black in the 2 x 2 pixels that it halves, and
    // its glow.
    struct Place {
        double own;
        double glow;
    };
    const auto measure = [&](float remaining) {
        flame.remaining = remaining;
        metered.glow();
        const Picture image = scene.sceneImage();
        saveArtefact(image, "glow_flame_" + std::to_string(static_cast<int>(remaining * 1000.0f)));
        std::vector<Place> places;
        for (int y = 0; y < height / 2; ++y) {
            for (int x = 0; x < width / 2; ++x) {
                double own = 0.0;
                for (int b = 0; b < 4; ++b)
                    for (int c = 0; c < 3; ++c)
                        own += image.at(2 * x + b % 2, height - 1 - (2 * y + b / 2), c);
                const glm::vec3 glow = metered.meter.at(x, y);
                places.push_back({own, glow.r + glow.g + glow.b});
            }
        }
        return places;
    };
    for (float boundary : {0.25f, 0.5f, 0.75f}) {
        SCOPED_TRACE("switch at " + std::to_string(boundary));
        const std::vector<Place> before = measure(boundary + 0.001f);
        const std::vector<Place> after = measure(boundary - 0.001f);
        // Only where the flame is bright enough that its 8 bits measure it to a few percent, and glows in both frames.
        double worst = 0.0;
        double worstFlame = 0.0;
        int compared = 0;
        for (size_t i = 0; i < before.size(); ++i) {
            if (before[i].own < 4 * 3 * 96 || after[i].own < 4 * 3 * 96 || before[i].glow <= 0.0 || after[i].glow <= 0.0)
                continue;
            ++compared;
            const double flameChange = relativeChange(before[i].own, after[i].own);
            const double excess = relativeChange(before[i].glow, after[i].glow) - flameChange;
            if (excess > worst) {
                worst = excess;
                worstFlame = flameChange;
            }
        }
        ASSERT_GT(compared, 100);
        EXPECT_LE(worst, 0.03) << "where the flame changes by " << worstFlame;
    }
}

TEST_F(Glow, TheFillLightLiftsNoSurfaceIntoGlowing)
{
    MeteredScene metered(window);
    RenderTestScene& scene = metered.scene;
    Material* chalk = scene.addMaterial(white, flatNormal, noSpecular, 16);
    scene.addRoom(chalk, chalk, nullptr);
    game::SpellLight light = whiteLightAt(glm::vec3(0.0f, 0.8f, 0.0f));
    scene.lights = {&light};
    // The light alone brings the floor below it to 0.84 of full brightness, the dim fill past it; a stronger light
    // brings it to 1.26 on its own.
    struct Case {
        float power;
        bool glows;
    };
    for (const Case c : {Case{2.0f, false}, Case{3.0f, true}}) {
        SCOPED_TRACE("power " + std::to_string(c.power));
        light.power = c.power;
        const glm::dvec3 glow = metered.glow();
        const Picture image = scene.sceneImage();
        saveArtefact(image, "glow_fill_power_" + std::to_string(static_cast<int>(c.power)));
        const glm::ivec2 below = scene.project(glm::vec3(0.0f));
        // The scene image's shoulder starts at full brightness, 204 of 255: the floor is lit past it.
        EXPECT_GT(image.at(below.x, below.y, 2), 204);
        if (c.glows) {
            EXPECT_GT(glow.r, 1.0);
        } else {
            EXPECT_EQ(glow.r + glow.g + glow.b, 0.0);
        }
    }
}
