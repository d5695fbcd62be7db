// The shadow faces keep what they hold: which frames draw a face again, and that a kept face shows what a fresh one
// would.
#include "RenderTestScene.h"

#include "assets/MeshGeometry.h"
#include "render/Frustum.h"
#include "render/ShadowCasters.h"
#include "support/GlTest.h"

#include <glm/gtc/matrix_transform.hpp>
#include <string>

using namespace testmaterial;

using ShadowCasterCache = GlTest;

namespace {

// The cube faces around a light at `light`, as the renderer builds them.
struct Faces {
    // The matrices are read after a rendered frame, with the probe as the scene's only light. They
    // are copied, so the faces of several light positions can come from one scene and be used side
    // by side.
    explicit Faces(glm::vec3 light, RenderTestScene& scene)
    {
        game::SpellLight probe = whiteLightAt(light);
        scene.lights = {&probe};
        scene.render();
        for (int face = 0; face < ShadowCasters::faceCount; ++face)
            matrices[face] = scene.renderer.getShadowFaceMatrix(face);
    }
    glm::mat4 matrices[ShadowCasters::faceCount];
};

// Geometry with bounds and nothing on the GPU: the cache judges only the bounds.
std::unique_ptr<MeshGeometry> boxAt(glm::vec3 low, glm::vec3 high)
{
    // Only the corners and the known flag are filled in; low must not exceed high on any axis.
    auto box = std::make_unique<MeshGeometry>();
    box->bounds.low = low;
    box->bounds.high = high;
    box->bounds.known = true;
    return box;
}

} // namespace

TEST_F(ShadowCasterCache, AFaceIsDrawnAgainOnlyWhenWhatItHoldsWouldChange)
{
    RenderTestScene scene(window);
    const glm::vec3 light(0.0f);
    const Faces atOrigin(light, scene);
    const Faces elsewhere(glm::vec3(1.0f, 0.0f, 0.0f), scene);
    // One caster on +X well within reach; one on +Z whose nearest side lies between the reaches of powers 2 and 3.
    const std::unique_ptr<MeshGeometry> boxes[] = {boxAt({2, -0.5f, -0.5f}, {3, 0.5f, 0.5f}),
                                                   boxAt({-0.5f, -0.5f, 5.0f}, {0.5f, 0.5f, 6.0f})};
    Mesh nearX{boxes[0].get()};
    Mesh edgeZ{boxes[1].get()};
    // Shares edgeZ's geometry and so has the same bounds: only the mesh's address tells the two
    // apart.
    Mesh stranger{boxes[1].get()};
    std::vector<Mesh*> meshes = {&nearX, &edgeZ};
    // One cache serves all the calls below, so each expectation depends on the calls before it and
    // their order matters.
    ShadowCasters casters;

    // Plays one frame: beginFrame comes first, then each face is asked once, in face order. The
    // bounds are in world space and follow the order of the mesh list. The result has one letter
    // per face, D for drawn again.
    const auto facesDrawn = [&](glm::vec3 at, const Faces& faces, float power) {
        casters.beginFrame(at, meshes);
        std::vector<BoundingBox> bounds;
        for (const Mesh* mesh : meshes)
            bounds.push_back(mesh->geometry->bounds.transformed(mesh->modelMatrix));
        std::string drawn;
        for (int face = 0; face < ShadowCasters::faceCount; ++face)
            drawn += casters.chooseFace(face, Frustum(faces.matrices[face]), power, bounds) ? 'D' : '-';
        return drawn;
    };
    // Faces +X, -X, +Y, -Y, +Z, -Z.
    EXPECT_EQ(facesDrawn(light, atOrigin, 2.0f), "DDDDDD") << "the first frame draws every face, empty ones too";
    EXPECT_EQ(facesDrawn(light, atOrigin, 2.0f), "------") << "nothing changed";
    EXPECT_EQ(facesDrawn(light, atOrigin, 2.1f), "------") << "a flicker that brings no caster in";
    // The box on +Z begins 5 units from the light, so only the fifth letter changes.
    EXPECT_EQ(facesDrawn(light, atOrigin, 3.0f), "----D-") << "the +Z caster comes within reach";
    // A caster that drops out must also cause a redraw, or its old shadow would remain.
    EXPECT_EQ(facesDrawn(light, atOrigin, 2.0f), "----D-") << "and leaves it again";
    EXPECT_EQ(facesDrawn(glm::vec3(1.0f, 0.0f, 0.0f), elsewhere, 2.0f), "DDDDDD") << "the light moved";
    EXPECT_EQ(facesDrawn(light, atOrigin, 2.0f), "DDDDDD") << "and moved back";
    // The box lies on the +X side, yet all six faces are expected to be drawn again.
    nearX.modelMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.25f, 0.0f));
    EXPECT_EQ(facesDrawn(light, atOrigin, 2.0f), "DDDDDD") << "a caster moved";
    meshes[1] = &stranger;
    EXPECT_EQ(facesDrawn(light, atOrigin, 2.0f), "DDDDDD") << "another mesh in the same place of the list";
    casters.forget();
    EXPECT_EQ(facesDrawn(light, atOrigin, 2.0f), "DDDDDD") << "the depths were forgotten";
    // Forgetting lasts for one frame: the redraw just before has filled the cache again.
    EXPECT_EQ(facesDrawn(light, atOrigin, 2.0f), "------");
}

TEST_F(ShadowCasterCache, AKeptFaceShowsWhatAFreshRendererDraws)
{
    game::SpellLight light = whiteLightAt({-2.5f, 1.4f, 0.0f});
    const glm::mat4 moved = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, 1.5f));
    // Each call builds its own scene and renderer, so no shadow face carries over from one run to
    // the other.
    const auto roomFrames = [&](bool moveAfterAFrame) {
        RenderTestScene scene(window);
        Material* plain = scene.addMaterial(plainGrey, flatNormal, noSpecular, 16);
        scene.addRoom(plain, plain, plain);
        scene.lights = {&light};
        // Relies on addRoom putting the box last in the renderer's list.
        Mesh& box = *scene.renderer.meshList().back();
        if (!moveAfterAFrame)
            box.modelMatrix = moved;
        Picture before = scene.frame();
        // Moved between the two frames, so the second must replace faces kept from the first.
        if (moveAfterAFrame)
            box.modelMatrix = moved;
        return std::make_pair(before, scene.frame());
    };
    const auto [stillBefore, still] = roomFrames(false);
    const auto [movingBefore, moving] = roomFrames(true);
    saveArtefact(moving, "shadow_kept_after_the_box_moved");
    EXPECT_EQ(differingPixels(still, stillBefore), 0u) << "a second frame of a still scene is the first again";
    // Proves that the move is visible; without it, the match below could hold for a box that never
    // moved.
    EXPECT_GT(differingPixels(movingBefore, moving), 1000u) << "the box and its shadow moved";
    // Compares second frames only: in one run the box moved after a frame, in the other it stood
    // there from the start.
    EXPECT_EQ(differingPixels(moving, still), 0u) << "the moved box casts as if it had always stood there";
}
