// The flame, glitter and particle passes of a real frame, read back from the scene target.
#include "assets/Mesh.h"
#include "assets/QuadVertex.h"
#include "game/Camera.h"
#include "game/TorchLight.h"
#include "gui/Rectangle.h"
#include "particles/GlitterEffect.h"
#include "particles/ParticleEmitter.h"
#include "particles/ParticleSystem.h"
#include "particles/TorchFlames.h"
#include "readback/FrameReadback.h"
#include "render/GameRenderer.h"
#include "support/GlTest.h"
#include "support/PictureFiles.h"
#include "ScratchImages.h"

#include <GL/glew.h>
#include <algorithm>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace {

// The first row of the flame atlas: one plain colour per cell; the other rows are clear.
const SDL_Color flameCells[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 230, 140, 255}};

const SDL_Color white{255, 255, 255, 255};
const SDL_Color grey{128, 128, 128, 255};
const SDL_Color silver{200, 200, 220, 255};

// Every program made current while the recorder is installed, in order; the calls still reach the driver.
std::vector<GLuint> programsMadeCurrent;
// Holds GLEW's own entry while the recorder stands in for it. It is null until a test saves the
// entry here, so the recorder must not be installed before that.
PFNGLUSEPROGRAMPROC driverUseProgram = nullptr;

// The signature and GLAPIENTRY have to match PFNGLUSEPROGRAMPROC, because the function's address
// is stored in GLEW's pointer of that type.
void GLAPIENTRY recordUseProgram(GLuint program)
{
    programsMadeCurrent.push_back(program);
    driverUseProgram(program);
}

// Pixels count from the top left corner, as in a Picture; depth runs from 0 at the near plane to 1
// at the far one.
struct WindowPoint {
    int x;
    int y;
    float depth;
};

}

// A scene of billboards alone, with no mesh or material put into the renderer, so whatever a pixel
// shows comes from the torch, the glitter or the emitters a test adds.
class BillboardPass : public GlTest {
protected:
    // The base set-up has to come first, since the rest uses its window and creates GL objects.
    // The images are written before the effects are constructed, because the constructors load
    // them by file name.
    void SetUp() override
    {
        GlTest::SetUp();
        renderer.init(window);
        camera.viewportWidth = window->width;
        camera.viewportHeight = window->height;
        light.position = glm::vec4(0.0f, 2.0f, 0.0f, 1.0f);
        light.power = 1.0f;
        lights.push_back(&light);

        // A unit quad whose top edge has v = 0. Placed at -1 with size 2 it spans -1 to 1 on both
        // axes, the whole of the screen.
        const QuadVertex corners[4] = {
            {{0.0f, 1.0f, 0.0f, 1.0f}, {}, {0.0f, 0.0f}},
            {{1.0f, 1.0f, 0.0f, 1.0f}, {}, {1.0f, 0.0f}},
            {{1.0f, 0.0f, 0.0f, 1.0f}, {}, {1.0f, 1.0f}},
            {{0.0f, 0.0f, 0.0f, 1.0f}, {}, {0.0f, 1.0f}},
        };
        const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
        screenMesh = createQuadGeometry(corners, indices);
        screenQuad = std::make_unique<gui::Rectangle>(Mesh{screenMesh.get()});
        screenQuad->setPosition(-1.0f, -1.0f);
        screenQuad->setSize(2.0f, 2.0f);
        screenQuad->updateTransform();
        screenQuad->setTextured(true);

        // Cells are 16 pixels wide, so x = 40 falls in cell 40 / 16 = 2, the blue one. A flame
        // that sampled a lower row would show none of the four colours.
        images.write("torch_flame.png", 64, 64, [](int x, int y) {
            return y < 16 ? flameCells[x / 16] : SDL_Color{0, 0, 0, 0};
        });
        images.writeSolid("glitter_silver.png", 16, 16, silver);
        whitePath = images.writeSolid("white.png", 8, 8, white);
        greyPath = images.writeSolid("grey.png", 8, 8, grey);
        torch = images.makeInside<TorchFlames>();
        glitter = images.makeInside<GlitterEffect>();
    }

    // An emitter of one plain image holding one particle per (position, size), spawned where asked.
    ParticleEmitter& addEmitter(ParticleSystem& system, const std::string& path, BlendMode blendMode, float transparency,
                                const std::vector<std::pair<glm::vec3, glm::vec2>>& placed)
    {
        // Each emitter has its own allocation, so the address given to the system stays good when
        // this vector grows.
        emitters.push_back(std::make_unique<ParticleEmitter>(path.c_str(), 1.0f));
        ParticleEmitter& emitter = *emitters.back();
        emitter.blendMode = blendMode;
        emitter.transparency = transparency;
        emitter.lifetime = 1.0f;
        for (const auto& [position, size] : placed) {
            emitter.position = position;
            // Equal limits leave no room for a random size, so the area a particle covers is known
            // in advance.
            emitter.minSize = size;
            emitter.maxSize = size;
            // Particles go straight into the list without any update, so nothing has moved or aged
            // when the frame is drawn.
            emitter.particles.push_back(emitter.spawnParticle());
        }
        system.addEmitter(&emitter);
        return emitter;
    }

    void render()
    {
        renderer.renderFrame(&camera, &lights, torch.get(), glitter.get(), screenQuad.get(), &systems, nullptr);
    }

    // Where a world point lands in the scene target: pixels from the left and from the top, window depth.
    WindowPoint project(glm::vec3 world)
    {
        // The view matrix is rebuilt first, so that the projection follows the camera's current
        // state even before a frame was rendered.
        camera.updateView();
        const glm::vec4 clip = camera.getProjection() * camera.view * glm::vec4(world, 1.0f);
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        // The y axis is turned over because normalised coordinates grow upwards and picture rows
        // downwards: ndc.y = 1 gives row 0 and ndc.y = 0 the middle row. Depth is mapped from
        // -1..1 to 0..1, the default depth range, so it can be compared with what sceneDepth
        // reads.
        return {static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(window->width)),
                static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(window->height)), ndc.z * 0.5f + 0.5f};
    }

    Picture readScene()
    {
        // The read buffer is part of the bound framebuffer's state, so the bind has to precede
        // glReadBuffer. The binding returns to 0 afterwards, so that later reads get the window
        // again.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, renderer.framebufferName(GameRenderer::Framebuffer::Scene));
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        Picture picture = readback::framebuffer(window->width, window->height);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        return picture;
    }

    float sceneDepth(int x, int y)
    {
        // Lies outside the depth range, so a read that fails cannot pass for a real depth.
        float depth = -1.0f;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, renderer.framebufferName(GameRenderer::Framebuffer::Scene));
        // GL counts rows from the bottom: row 0 of the picture is row height - 1 here.
        glReadPixels(x, window->height - 1 - y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        return depth;
    }

    // Compares red, green and blue only. An expected colour of {0, 0, 0, 0} therefore means black,
    // whatever the alpha in the target.
    static void expectColor(const Picture& picture, int x, int y, SDL_Color color, int tolerance, const char* what)
    {
        const int expected[3] = {color.r, color.g, color.b};
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(picture.at(x, y, channel), expected[channel], tolerance)
                << what << " at (" << x << ", " << y << ") channel " << channel;
    }

    GameRenderer renderer;
    Camera camera;
    game::TorchLight light;
    // Plain pointers to objects the fixture owns; the renderer is handed the address of the list
    // itself.
    std::vector<game::ILight*> lights;
    std::unique_ptr<MeshGeometry> screenMesh;
    std::unique_ptr<gui::Rectangle> screenQuad;
    ScratchImages images;
    std::string whitePath;
    std::string greyPath;
    std::unique_ptr<TorchFlames> torch;
    std::unique_ptr<GlitterEffect> glitter;
    std::vector<std::unique_ptr<ParticleEmitter>> emitters;
    // Declared after the emitters and so destroyed before them, since the systems refer to
    // emitters by address. The list below only selects which of these systems a frame draws.
    std::vector<std::unique_ptr<ParticleSystem>> systemStorage;
    std::vector<ParticleSystem*> systems;
};

TEST_F(BillboardPass, FlameShowsItsCellAtItsPointAndWritesDepth)
{
    // The expected cell is the share of life left times four, rounded down: 0.2 of 0.4 gives cell
    // 2 and 0.1 gives cell 1. A flame with its full 0.4 left would come to 4, one past the last
    // cell, so the new flame starts a millionth short of it and gets 3.
    struct Case {
        const char* what;
        float lifetime;
        float remaining;
        int cell;
    };
    const Case cases[] = {
        {"new flame", 0.4f, static_cast<float>(0.4 - 0.000001), 3},
        {"half burnt", 0.4f, 0.2f, 2},
        {"a quarter left", 0.4f, 0.1f, 1},
        {"just above nothing", 0.4f, 0.0000001f, 0},
        {"burnt out", 0.4f, 0.0f, 0},
    };
    const glm::vec3 point(0.5f, 0.25f, 3.0f);
    torch->addFlame(point.x, point.y, point.z);
    // One projection serves all cases, because neither the camera nor the point moves between
    // them.
    const WindowPoint centre = project(point);
    for (const Case& c : cases) {
        torch->flames[0].lifetime = c.lifetime;
        torch->flames[0].remaining = c.remaining;
        render();
        const Picture scene = readScene();
        // Nine points around the centre must share one plain colour. A quad that reached into a
        // neighbouring cell or was too small would miss at one of them.
        for (int dx : {-15, 0, 15}) {
            for (int dy : {-15, 0, 15})
                expectColor(scene, centre.x + dx, centre.y + dy, flameCells[c.cell], 2, c.what);
        }
        expectColor(scene, centre.x + 80, centre.y, SDL_Color{0, 0, 0, 0}, 0, "beside the flame");
        EXPECT_NEAR(sceneDepth(centre.x, centre.y), centre.depth, 1e-4) << c.what;
        // The same depth away from the centre shows that the quad lies parallel to the screen
        // instead of being tilted.
        EXPECT_NEAR(sceneDepth(centre.x + 15, centre.y - 15), centre.depth, 1e-4) << c.what;
        // 1.0 is the cleared depth, so nothing was written beside the flame.
        EXPECT_EQ(sceneDepth(centre.x + 80, centre.y), 1.0f) << c.what;
    }
    saveArtefact(readScene(), "billboard_flame_cell");
}

TEST_F(BillboardPass, FlameHidesWhatLiesBehindItButGlitterAndParticlesHideNothing)
{
    const glm::vec3 flamePoint(0.0f, 0.0f, 3.0f);
    torch->addFlame(flamePoint.x, flamePoint.y, flamePoint.z);
    torch->flames[0].lifetime = 0.4f;
    torch->flames[0].remaining = static_cast<float>(0.4 - 0.000001);

    // Near glitter first, then a far particle over both: without depth writes the later one covers the earlier.
    const glm::vec3 glitterPoint(-1.2f, 0.0f, 2.0f);
    // The glitter starts without particles, so placeAt has to run before the first one can be
    // pinned to a known point.
    glitter->placeAt(glitterPoint.x, glitterPoint.y, glitterPoint.z);
    glitter->particles[0].position = glitterPoint;
    glitter->active = true;

    systemStorage.push_back(std::make_unique<ParticleSystem>());
    ParticleSystem& system = *systemStorage.back();
    // The second particle lies on the same line of sight as the glitter: -3.6 / 6 and -1.2 / 2 are
    // both -0.6, so they meet at one pixel. The first stands straight behind the flame and is wide
    // enough to show beside it.
    addEmitter(system, greyPath, BlendMode::Alpha, 1.0f, {{glm::vec3(0.0f, 0.0f, 6.0f), glm::vec2(3.0f, 3.0f)}, //
                                           {glm::vec3(-3.6f, 0.0f, 6.0f), glm::vec2(2.0f, 2.0f)}});
    system.active = true;
    systems.push_back(&system);

    render();
    const Picture scene = readScene();
    const WindowPoint flame = project(flamePoint);
    const WindowPoint sparkle = project(glitterPoint);

    expectColor(scene, flame.x, flame.y, flameCells[3], 2, "flame in front of the particle");
    // 70 pixels to the side is clear of the flame but still inside the large particle, which shows
    // that the particle was drawn and that only the flame's depth hid it.
    expectColor(scene, flame.x + 70, flame.y, grey, 2, "particle beside the flame");
    EXPECT_NEAR(sceneDepth(flame.x, flame.y), flame.depth, 1e-4);
    expectColor(scene, sparkle.x, sparkle.y, grey, 2, "far particle drawn over the near glitter");
    // Glitter and particle both cover this pixel, yet the depth is still the cleared one.
    EXPECT_EQ(sceneDepth(sparkle.x, sparkle.y), 1.0f);
    EXPECT_EQ(sceneDepth(flame.x + 70, flame.y), 1.0f);
}

TEST_F(BillboardPass, EachEmitterSetsItsBlendFunctionBeforeItsFirstParticle)
{
    // The modes are those of successive emitters; left is the result expected under the first
    // emitter's particle, right the one under the last emitter's.
    struct Case {
        const char* what;
        std::vector<BlendMode> modes;
        int left;
        int right;
    };
    // A grey particle at half transparency over white: alpha blending gives 191.5, additive saturates.
    const int alpha = 191;
    // The sum is 255 + 128 * 0.5 = 319, which is cut off at 255.
    const int additive = 255;
    // A value outside the enumeration, as a cast from a raw number would give.
    const auto other = static_cast<BlendMode>(7);
    const BlendMode alphaMode = BlendMode::Alpha;
    const BlendMode additiveMode = BlendMode::Additive;
    const Case cases[] = {
        {"additive then alpha", {additiveMode, alphaMode}, additive, alpha},
        {"alpha then additive", {alphaMode, additiveMode}, alpha, additive},
        {"another value keeps additive", {additiveMode, other}, additive, additive},
        {"another value keeps alpha", {alphaMode, other}, alpha, alpha},
        {"an empty emitter changes nothing", {alphaMode, additiveMode, other}, alpha, alpha},
    };
    // The eye looks along +z, so positive x is on the picture's left. At size 0.4 the two
    // particles reach from 0.3 to 0.7 on either side and do not overlap.
    const glm::vec3 leftPoint(0.5f, 0.0f, 4.0f);
    const glm::vec3 rightPoint(-0.5f, 0.0f, 4.0f);
    for (const Case& c : cases) {
        // Takes the previous case's system out of the frame; the object itself lives on in
        // systemStorage until the fixture ends.
        systems.clear();
        systemStorage.push_back(std::make_unique<ParticleSystem>());
        ParticleSystem& system = *systemStorage.back();
        // The white backdrop comes first and lies behind the grey particles. It also leaves alpha
        // blending set, so an additive first emitter has to change it.
        addEmitter(system, whitePath, BlendMode::Alpha, 1.0f, {{glm::vec3(0.0f, 0.0f, 4.5f), glm::vec2(3.0f, 3.0f)}});
        const size_t last = c.modes.size() - 1;
        // Only the first and last emitters get a particle. With three modes the middle emitter
        // stays empty, so its additive mode must not reach the one after it: the last case expects
        // 191 on the right, not 255.
        for (size_t i = 0; i < c.modes.size(); ++i) {
            std::vector<std::pair<glm::vec3, glm::vec2>> placed;
            if (i == 0)
                placed.push_back({leftPoint, glm::vec2(0.4f, 0.4f)});
            if (i == last)
                placed.push_back({rightPoint, glm::vec2(0.4f, 0.4f)});
            addEmitter(system, greyPath, c.modes[i], 0.5f, placed);
        }
        system.active = true;
        systems.push_back(&system);

        render();
        const Picture scene = readScene();
        const WindowPoint left = project(leftPoint);
        const WindowPoint right = project(rightPoint);
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(scene.at(left.x, left.y, channel), c.left, 2) << c.what << " first particle";
            EXPECT_NEAR(scene.at(right.x, right.y, channel), c.right, 2) << c.what << " last particle";
        }
    }
    // Read from the state the last case's frame left behind.
    GLint source = 0;
    GLint destination = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &source);
    glGetIntegerv(GL_BLEND_DST_RGB, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
}

TEST_F(BillboardPass, InactiveEffectsAreSkipped)
{
    const glm::vec3 point(0.0f, 0.0f, 3.0f);
    glitter->placeAt(point.x, point.y, point.z);
    // Glitter and particle share one point, so the particle's white, drawn later, is what shows
    // when both are active.
    glitter->particles[0].position = point;
    systemStorage.push_back(std::make_unique<ParticleSystem>());
    ParticleSystem& system = *systemStorage.back();
    addEmitter(system, whitePath, BlendMode::Alpha, 1.0f, {{point, glm::vec2(1.0f, 1.0f)}});
    systems.push_back(&system);
    const GLuint torchProgram = renderer.programName(GameRenderer::Program::TorchBillboards);
    const GLuint particleProgram = renderer.programName(GameRenderer::Program::Particles);

    // The torch's program is expected once even though no flame was added, and a second time when
    // the glitter is active. The particle program is made current even if no system is active.
    struct Case {
        bool active;
        std::vector<GLuint> billboardPrograms;
        SDL_Color centre;
    };
    const Case cases[] = {
        {false, {torchProgram, particleProgram}, SDL_Color{0, 0, 0, 0}},
        {true, {torchProgram, torchProgram, particleProgram}, white},
    };
    for (const Case& c : cases) {
        glitter->active = c.active;
        system.active = c.active;
        programsMadeCurrent.clear();
        // glUseProgram is a macro for this GLEW pointer, so replacing it catches the renderer's
        // calls as well. It is put back right after the frame, before any assertion can leave the
        // test.
        driverUseProgram = __glewUseProgram;
        __glewUseProgram = recordUseProgram;
        render();
        __glewUseProgram = driverUseProgram;

        const auto first = std::find(programsMadeCurrent.begin(), programsMadeCurrent.end(), torchProgram);
        // The search starts at the torch's program. If that was missing, first is already the end,
        // so the single assertion below covers both programs.
        const auto end = std::find(first, programsMadeCurrent.end(), particleProgram);
        ASSERT_NE(end, programsMadeCurrent.end()) << "active " << c.active;
        EXPECT_EQ(std::vector<GLuint>(first, end + 1), c.billboardPrograms) << "active " << c.active;
        // Counted over the whole frame, to see that the torch's program is not used outside the
        // stretch compared above. The list minus its closing particle program gives 1 or 2.
        EXPECT_EQ(std::count(programsMadeCurrent.begin(), programsMadeCurrent.end(), torchProgram),
                  static_cast<std::ptrdiff_t>(c.billboardPrograms.size() - 1))
            << "active " << c.active;

        const Picture scene = readScene();
        const WindowPoint centre = project(point);
        expectColor(scene, centre.x, centre.y, c.centre, 2, c.active ? "active" : "inactive");
    }
}
