// A picture of the three effects with their real images over a dark stone wall, kept as a test artefact.
#include "assets/Material.h"
#include "assets/MaterialImages.h"
#include "assets/Mesh.h"
#include "assets/ModelData.h"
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

#include <GL/glew.h>
#include <algorithm>
#include <cstdlib>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace {

// An array and not a pointer, so that sizeof gives the length: five bytes less the terminating
// zero is 4. The mesh, its slot and the material all get this one name.
const char wallName[] = "wall";

// A flat wall of 3 x 2 panels, each 5 x 4.5 with the whole image upright and unmirrored seen from the origin.
ModelData wallModel(float distance)
{
    // Builds the wall at z = distance, with x from 7.5 to -7.5 and y from 4.5 to -4.5. Panels
    // share no vertices, because the texture coordinates start afresh in each: six panels make 24
    // vertices and 36 indices.
    MeshRecord record;
    record.name = ResourceName{sizeof(wallName) - 1, wallName};
    const float width = 5.0f;
    const float height = 4.5f;
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 2; ++row) {
            // The eye looks along +z, so the image's right is world -x.
            const float left = 7.5f - width * static_cast<float>(column);
            const float top = 4.5f - height * static_cast<float>(row);
            // Each entry packs the corner's x and y with its texture coordinates u and v, starting
            // at the top left as the eye sees it.
            const glm::vec4 corners[4] = {{left, top, 0.0f, 0.0f},
                                          {left, top - height, 0.0f, 1.0f},
                                          {left - width, top - height, 1.0f, 1.0f},
                                          {left - width, top, 1.0f, 0.0f}};
            // The panel's indices count from its own first vertex: the second panel starts at 4
            // and uses 4, 5, 6, 4, 6, 7.
            const uint32_t first = static_cast<uint32_t>(record.vertices.size());
            for (const glm::vec4& corner : corners) {
                ModelVertex vertex{};
                vertex.position = glm::vec4(corner.x, corner.y, distance, 1.0f);
                // The normal points back at the eye. The tangent follows growing u, which is world
                // -x, and the binormal points up, against growing v.
                vertex.normal = glm::vec4(0.0f, 0.0f, -1.0f, 0.0f);
                vertex.tangent = glm::vec4(-1.0f, 0.0f, 0.0f, 0.0f);
                vertex.binormal = glm::vec4(0.0f, 1.0f, 0.0f, 0.0f);
                vertex.color = glm::vec4(1.0f);
                vertex.uv1 = glm::vec4(corner.z, corner.w, 0.0f, 0.0f);
                record.vertices.push_back(vertex);
            }
            for (uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u})
                record.indices.push_back(first + index);
        }
    }
    // The counts are fields of their own beside the vectors, so they are filled in once the last
    // panel is in.
    record.vertexCount = static_cast<int32_t>(record.vertices.size());
    record.indexCount = static_cast<int32_t>(record.indices.size());
    MaterialSlot slot;
    slot.name = record.name;
    record.slots.push_back(slot);
    record.slotCount = 1;
    ModelData model;
    model.meshes.push_back(record);
    model.meshCount = 1;
    return model;
}

}

using EffectsPicture = GlTest;

TEST_F(EffectsPicture, FlameSmokeAndGlitterOverADarkWall)
{
    // Unlike the single-colour billboard tests, this one runs the effects' own updates over many
    // frames and then checks only broad brightness limits.
    GameRenderer renderer;
    renderer.init(window);

    MaterialImages wallImages;
    loadMaterialImages(wallImages, "assets/texture/brickwall_stone_root_dif.png",
                       "assets/texture/brickwall_stone_root_normal.png", "assets/texture/brickwall_stone_root_spec.png",
                       ResourceName{sizeof(wallName) - 1, wallName});
    std::unique_ptr<Material> wallMaterial = createMaterial(wallImages);
    // The loaded images are let go once the material has been created from them.
    wallImages.release();
    ModelData model = wallModel(5.0f);
    const std::unique_ptr<MeshGeometry> wallGeometry = createModelGeometry(model);
    ASSERT_NE(wallGeometry, nullptr);
    Mesh wall{wallGeometry.get(), findModelMaterial({wallMaterial.get()}, model)};
    // The lists hold plain addresses, so the wall and its material have to stay alive for as long
    // as frames are rendered.
    renderer.meshList().push_back(&wall);
    renderer.materialList().push_back(wallMaterial.get());

    Camera camera;
    camera.viewportWidth = window->width;
    camera.viewportHeight = window->height;

    // The wall torch's light just in front of its flame.
    game::TorchLight torchLight;
    // The wall stands at z = 5 and the flame at 4.7; at 4.3 the light is on the eye's side of both
    // and falls on the wall's visible face.
    torchLight.position = glm::vec4(1.6f, 0.9f, 4.3f, 1.0f);
    torchLight.color = glm::vec3(1.0f, 147.0f / 255.0f, 41.0f / 255.0f);
    torchLight.power = 4.5f;
    torchLight.basePower = 4.5f;
    std::vector<game::ILight*> lights = {&torchLight};

    // A unit quad with v = 0 at its top edge, stretched below to cover the whole screen.
    const QuadVertex corners[4] = {
        {{0.0f, 1.0f, 0.0f, 1.0f}, {}, {0.0f, 0.0f}},
        {{1.0f, 1.0f, 0.0f, 1.0f}, {}, {1.0f, 0.0f}},
        {{1.0f, 0.0f, 0.0f, 1.0f}, {}, {1.0f, 1.0f}},
        {{0.0f, 0.0f, 0.0f, 1.0f}, {}, {0.0f, 1.0f}},
    };
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    const std::unique_ptr<MeshGeometry> screenMesh = createQuadGeometry(corners, indices);
    gui::Rectangle screenQuad(Mesh{screenMesh.get()});
    screenQuad.setPosition(-1.0f, -1.0f);
    screenQuad.setSize(2.0f, 2.0f);
    screenQuad.updateTransform();
    screenQuad.setTextured(true);

    // A fixed seed, set before any effect exists, makes whatever draws on std::rand repeat, so the
    // artefacts can be compared between runs and the limits below meet the same picture.
    std::srand(20261218);
    TorchFlames torch;
    torch.addFlame(1.5f, 0.4f, 4.7f);

    GlitterEffect glitter;
    glitter.placeAt(-1.3f, 0.1f, 3.6f);
    glitter.active = true;

    // The fireball's two emitters with the demo's values, drifting sideways so that a trail forms.
    ParticleEmitter flameEmitter("assets/texture/torch_flame.png", 4.0f);
    ParticleEmitter smokeEmitter("assets/texture/smoke_01.png", 1.0f);
    // Holds just the values in which the two emitters differ; the loop gives them the same
    // interval, lifetime, position and drift.
    struct Settings {
        ParticleEmitter* emitter;
        int32_t batchSize;
        int32_t maxParticles;
        glm::vec2 minSize;
        glm::vec2 maxSize;
        float transparency;
        glm::vec3 spread;
        BlendMode blendMode;
    };
    const Settings settings[] = {
        {&flameEmitter, 50, 100, {0.2f, 0.2f}, {0.4f, 0.4f}, 0.5f, {0.06f, 0.06f, 0.06f}, BlendMode::Additive},
        {&smokeEmitter, 35, 50, {0.03f, 0.03f}, {0.06f, 0.06f}, 0.6f, {0.08f, 0.08f, 0.08f}, BlendMode::Alpha},
    };
    for (const Settings& s : settings) {
        s.emitter->batchSize = s.batchSize;
        s.emitter->emitInterval = 0.1f;
        s.emitter->maxParticles = s.maxParticles;
        s.emitter->minSize = s.minSize;
        s.emitter->maxSize = s.maxSize;
        s.emitter->lifetime = 0.3f;
        s.emitter->transparency = s.transparency;
        s.emitter->position = glm::vec3(0.6f, -0.9f, 4.0f);
        s.emitter->spread = s.spread;
        // Negative x is the picture's right, so the trail moves away from the torch, which is on
        // the left.
        s.emitter->drift = glm::vec3(-1.5f, -0.2f, 0.0f);
        s.emitter->blendMode = s.blendMode;
    }
    // The smoke lags behind the flame, as it does after the fireball's first corner.
    smokeEmitter.drift = glm::vec3(-1.4f, -0.15f, 0.0f);
    ParticleSystem fireball;
    // The smoke is added before the flame, so the flame's additive light goes on top of it and is
    // not covered by it.
    fireball.addEmitter(&smokeEmitter);
    fireball.addEmitter(&flameEmitter);
    // Called once both emitters are in the system and carry their final settings.
    fireball.init();
    fireball.active = true;

    // Larger, slower puffs than the fireball's, so that the smoke's translucency shows against the lit wall.
    ParticleEmitter puffs("assets/texture/smoke_01.png", 1.0f);
    puffs.batchSize = 10;
    puffs.emitInterval = 0.1f;
    puffs.maxParticles = 40;
    puffs.minSize = glm::vec2(0.3f, 0.3f);
    puffs.maxSize = glm::vec2(0.6f, 0.6f);
    puffs.lifetime = 1.2f;
    puffs.transparency = 0.35f;
    puffs.position = glm::vec3(0.4f, 0.6f, 4.5f);
    puffs.spread = glm::vec3(0.6f, 0.35f, 0.05f);
    puffs.drift = glm::vec3(0.0f, 0.3f, 0.0f);
    puffs.blendMode = BlendMode::Alpha;
    ParticleSystem chimney;
    chimney.addEmitter(&puffs);
    chimney.init();
    chimney.active = true;
    std::vector<ParticleSystem*> systems = {&fireball, &chimney};

    // Forty steps of a sixtieth make about 0.67 seconds. That is more than twice the fireball's
    // particle lifetime of 0.3, so its trail has had time to renew itself, and less than the 1.2
    // of the puffs, so the earliest of those are still there.
    const float dt = 1.0f / 60.0f;
    for (int frame = 0; frame < 40; ++frame) {
        torch.update(dt);
        glitter.update(dt);
        fireball.update(dt);
        chimney.update(dt);
        renderer.renderFrame(&camera, &lights, &torch, &glitter, &screenQuad, &systems, nullptr);
    }

    // Mesa keeps the presented frame in the back buffer after the swap; the checks below use the scene target.
    const Picture picture = readback::framebuffer(window->width, window->height);
    saveArtefact(picture, "effects_over_dark_wall");

    // The second picture comes from the scene target, to compare with the presented frame saved
    // above. The binding is reset afterwards, so that later reads go to the window.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, renderer.framebufferName(GameRenderer::Framebuffer::Scene));
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    const Picture scene = readback::framebuffer(window->width, window->height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    saveArtefact(scene, "effects_over_dark_wall_scene");

    // The wall far from the light stays dark; the flame and the glitter stand out from it.
    EXPECT_LT(picture.meanBrightness(1180, 700, 100, 100), 20.0);
    // Maps a world point to a pixel counted from the top left, with y turned over: a point
    // straight ahead lands in the middle. It takes the view matrix as it stands after the frames,
    // so the camera must not be changed before the calls.
    const auto pixelOf = [&](glm::vec3 world) {
        const glm::vec4 clip = camera.getProjection() * camera.view * glm::vec4(world, 1.0f);
        return glm::ivec2(static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(window->width)),
                          static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(window->height)));
    };
    // The flame's position is read after the updates, so the block follows wherever they left it.
    // Six pixels a side, starting three before the point, centre the block on the flame.
    const glm::ivec2 flame = pixelOf(torch.flames[0].position);
    EXPECT_GT(scene.meanBrightness(flame.x - 3, flame.y - 3, 6, 6), 150.0);
    // Used only in the failure message, to tell where the glitter was meant to be.
    const glm::ivec2 sparkles = pixelOf(glitter.point);
    // Takes the brightest particle, because one sparkle may be faint or small at this moment; one
    // clear sparkle is enough. Starting from 0 makes the check fail if there are no particles at
    // all.
    double brightest = 0.0;
    for (const GlitterParticle& particle : glitter.particles) {
        const glm::ivec2 p = pixelOf(particle.position);
        brightest = std::max(brightest, scene.meanBrightness(p.x - 1, p.y - 1, 3, 3));
    }
    EXPECT_GT(brightest, 200.0) << "around (" << sparkles.x << ", " << sparkles.y << ")";
    model.release();
}
