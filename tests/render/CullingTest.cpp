// Which meshes each pass leaves out, on hand-made boxes: the shadow faces' frusta, the light's reach, the camera's
// frustum, and the lights switched off per draw.
#include "RenderTestScene.h"

#include "game/SpellLight.h"
#include "render/Frustum.h"
#include "support/GlTest.h"

#include <GL/glew.h>
#include <cmath>
#include <string>

using namespace testmaterial;

using Culling = GlTest;

namespace {

BoundingBox box(glm::vec3 low, glm::vec3 high)
{
    BoundingBox b;
    b.low = low;
    b.high = high;
    b.known = true;
    return b;
}

// A scene whose meshes are swapped in one at a time, each frame counting what the passes drew of it.
struct CountingScene {
    explicit CountingScene(Window* window) : scene(window)
    {
        material = scene.addMaterial(plainGrey, flatNormal, noSpecular, 16);
        scene.lights = {&light};
    }

    Mesh* addBox(glm::vec3 low, glm::vec3 high)
    {
        Mesh* mesh = scene.addBox(material, (low + high) * 0.5f, (high - low) * 0.5f);
        scene.renderer.meshList().pop_back();
        return mesh;
    }
    // The draws of one frame of the mesh alone, in the shadow faces and the lit pass.
    std::pair<int, int> drawsOf(Mesh* mesh)
    {
        scene.renderer.meshList() = {mesh};
        scene.render();
        return {scene.renderer.getPassDraws(RenderPass::ShadowFaces), scene.renderer.getPassDraws(RenderPass::Lit)};
    }

    RenderTestScene scene;
    Material* material = nullptr;
    game::SpellLight light = whiteLightAt(glm::vec3(0.0f), 7.5f);
};

} // namespace

TEST_F(Culling, ShadowFacesTakeTheBoxesTheirFrustaMeet)
{
    CountingScene counting(window);
    counting.scene.render();
    const GameRenderer& renderer = counting.scene.renderer;
    // Faces +X, -X, +Y, -Y, +Z, -Z around the light at the origin; each face's pyramid holds the points whose
    // coordinate along its axis outweighs the other two.
    struct Case {
        const char* what;
        BoundingBox bounds;
        bool faces[6];
    };
    const Case cases[] = {
        {"on the +X axis", box({5, -0.5f, -0.5f}, {6, 0.5f, 0.5f}), {true, false, false, false, false, false}},
        {"just inside +X below its edge with +Y", box({5, 4.0f, -0.5f}, {6, 4.9f, 0.5f}),
         {true, false, false, false, false, false}},
        {"straddling the edge of +X and +Y", box({5, 4.5f, -0.5f}, {6, 5.5f, 0.5f}),
         {true, false, true, false, false, false}},
        {"just outside +X above that edge", box({3, 4.1f, -0.5f}, {4, 5.0f, 0.5f}),
         {false, false, true, false, false, false}},
        {"behind the light for +X", box({-2, -0.5f, -0.5f}, {-1, 0.5f, 0.5f}),
         {false, true, false, false, false, false}},
        {"around the light", box({-1, -1, -1}, {1, 1, 1}), {true, true, true, true, true, true}},
        {"at a corner of the cube", box({4, 4, 4}, {5, 5, 5}), {true, false, true, false, true, false}},
    };
    for (const Case& c : cases) {
        for (int face = 0; face < 6; ++face) {
            SCOPED_TRACE(std::string(c.what) + ", face " + std::to_string(face));
            EXPECT_EQ(Frustum(renderer.getShadowFaceMatrix(face)).meets(c.bounds), c.faces[face]);
        }
    }
}

TEST_F(Culling, ABoxStraddlingTwoFacesIsDrawnIntoBoth)
{
    CountingScene counting(window);
    EXPECT_EQ(counting.drawsOf(counting.addBox({5, -0.5f, -0.5f}, {6, 0.5f, 0.5f})).first, 1);
    EXPECT_EQ(counting.drawsOf(counting.addBox({5, 4.5f, -0.5f}, {6, 5.5f, 0.5f})).first, 2);
    EXPECT_EQ(counting.drawsOf(counting.addBox({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f})).first, 6);
}

TEST_F(Culling, CastersBeyondTheLightsReachAreLeftOut)
{
    CountingScene counting(window);
    counting.light.power = 2.0f;
    // The lit shader lights what lies within twice the power; a caster there must be drawn.
    const float lit = 2.0f * counting.light.power;
    struct Case {
        const char* what;
        float nearest;
        int shadowDraws;
    };
    const Case cases[] = {
        {"just within the lit distance", lit - 0.01f, 1},
        {"at the lit distance", lit, 1},
        {"far past it", lit * 1.2f + 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(counting.drawsOf(counting.addBox({c.nearest, -0.5f, -0.5f}, {c.nearest + 1, 0.5f, 0.5f})).first,
                  c.shadowDraws);
    }
    // A box past the reach along a diagonal, though within it along every axis alone.
    const float diagonal = lit * 1.2f / std::sqrt(3.0f) + 0.3f;
    EXPECT_EQ(counting.drawsOf(counting.addBox(glm::vec3(diagonal), glm::vec3(diagonal + 1))).first, 0);
    // No power, no reach: nothing is lit, so nothing casts.
    counting.light.power = 0.0f;
    EXPECT_EQ(counting.drawsOf(counting.addBox({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f})).first, 0);
}

TEST_F(Culling, TheLitPassDrawsWhatTheCameraFrustumMeets)
{
    CountingScene counting(window);
    // Reaching past the far plane, so that every box here casts.
    counting.light.power = 30.0f;
    Camera& camera = counting.scene.camera;
    // At the origin looking along +z, 80 degrees high on a 1280 x 800 viewport, near 0.1 and far 50.
    camera.position = glm::vec3(0.0f);
    camera.rotation = glm::vec3(0.0f);
    camera.viewDirty = camera.projectionDirty = true;
    // The frustum's right or left edge, as the x it reaches at depth z.
    const auto edgeAt = [](float z) { return z * 1.6f * std::tan(glm::radians(40.0f)); };
    struct Case {
        const char* what;
        BoundingBox bounds;
        int litDraws;
    };
    const Case cases[] = {
        {"ahead", box({-0.5f, -0.5f, 9.5f}, {0.5f, 0.5f, 10.5f}), 1},
        {"just inside the side", box({edgeAt(10.1f) - 0.05f, -0.5f, 9.9f}, {edgeAt(10.1f) + 1, 0.5f, 10.1f}), 1},
        {"just outside the side", box({edgeAt(10.1f) + 0.15f, -0.5f, 9.9f}, {edgeAt(10.1f) + 1, 0.5f, 10.1f}), 0},
        {"behind the eye", box({-0.5f, -0.5f, -3.0f}, {0.5f, 0.5f, -2.0f}), 0},
        {"past the far plane", box({-0.5f, -0.5f, 50.5f}, {0.5f, 0.5f, 51.5f}), 0},
        {"straddling the near plane", box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::pair<int, int> draws = counting.drawsOf(counting.addBox(c.bounds.low, c.bounds.high));
        EXPECT_EQ(draws.second, c.litDraws);
        // Out of sight is not out of the light: the light at the eye still sees it in a shadow face.
        EXPECT_GE(draws.first, 1);
    }
}

TEST_F(Culling, ALightWhoseReachMissesTheMeshIsOffForItsDraw)
{
    CountingScene counting(window);
    game::SpellLight far = whiteLightAt(glm::vec3(30.0f, 0.0f, 0.0f), 3.0f);
    game::SpellLight near = whiteLightAt(glm::vec3(1.0f, 0.0f, 10.0f), 3.0f);
    counting.scene.lights = {&counting.light, &far, &near};
    counting.scene.camera.position = glm::vec3(0.0f);
    counting.scene.camera.rotation = glm::vec3(0.0f);
    counting.scene.camera.viewDirty = true;
    counting.drawsOf(counting.addBox({-0.5f, -0.5f, 9.5f}, {0.5f, 0.5f, 10.5f}));
    // The lit program is still current, holding the powers of its last, and here only, draw.
    float powers[3] = {};
    const GLuint program = counting.scene.renderer.programName(GameRenderer::Program::Lit);
    for (int i = 0; i < 3; ++i)
        glGetUniformfv(program, glGetUniformLocation(program, ("lightPower[" + std::to_string(i) + "]").c_str()),
                       &powers[i]);
    EXPECT_FLOAT_EQ(powers[0], 7.5f);
    EXPECT_FLOAT_EQ(powers[1], 0.0f);
    EXPECT_FLOAT_EQ(powers[2], 3.0f);
}
