// The real level on a real context: its generated models and maps, placed by the level's own matrices.
#include "RenderTestScene.h"

#include "game/Dungeon.h"
#include "game/SpellLight.h"
#include "support/BuiltInLevel.h"
#include "support/GlTest.h"

#include <GL/glew.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <glm/trigonometric.hpp>
#include <string>
#include <utility>

using LevelPicture = GlTest;

namespace {

// Turns the camera, level, towards a point.
void lookAt(Camera& camera, glm::vec3 eye, glm::vec3 target)
{
    const glm::vec3 d = target - eye;
    camera.position = eye;
    camera.rotation = glm::vec3(0.0f, glm::degrees(std::atan2(-d.x, d.z)), 0.0f);
    camera.viewDirty = true;
}

Material* materialNamed(game::Dungeon& dungeon, const char* name)
{
    for (const auto& material : dungeon.materials) {
        if (material->name.length == static_cast<int32_t>(std::strlen(name)) &&
            std::memcmp(material->name.chars, name, std::strlen(name)) == 0)
            return material.get();
    }
    return nullptr;
}

// A normal map that leaves every texel facing straight out of its surface.
GlTexture flatNormalMap()
{
    const uint8_t texel[4] = {128, 128, 255, 255};
    GlTexture texture = GlTexture::generate();
    glBindTexture(GL_TEXTURE_2D, texture.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return texture;
}

// The share of the square's pixels in which some colour channel differs by more than 10 of 255.
double changedShare(const Picture& a, const Picture& b, glm::ivec2 centre, int half)
{
    int changed = 0;
    int total = 0;
    for (int y = centre.y - half; y <= centre.y + half; ++y) {
        for (int x = centre.x - half; x <= centre.x + half; ++x) {
            int most = 0;
            for (int c = 0; c < 3; ++c)
                most = std::max(most, std::abs(a.at(x, y, c) - b.at(x, y, c)));
            changed += most > 10 ? 1 : 0;
            ++total;
        }
    }
    return static_cast<double>(changed) / total;
}

} // namespace

TEST_F(LevelPicture, ReliefShowsOnEveryModelThatTheLevelScales)
{
    struct Case {
        const char* material;
        glm::vec3 eye;
        glm::vec3 target;
        int half;
        glm::vec3 lights[2];
    };
    // Each light stands to one side of the surface and then to the other, a little in front of it.
    const Case cases[] = {
        {"wall", {0.0f, 1.2f, 3.0f}, {1.5f, 1.2f, 3.0f}, 80, {{0.8f, 1.9f, 2.0f}, {0.8f, 0.6f, 4.0f}}},
        {"pillar", {0.3f, 1.2f, 3.4f}, {1.4f, 1.2f, 4.45f}, 20, {{0.6f, 1.8f, 3.6f}, {0.9f, 0.7f, 4.2f}}},
        {"dragon", {21.0f, 1.2f, 22.2f}, {21.0f, 1.1f, 24.0f}, 20, {{20.0f, 2.0f, 23.0f}, {22.0f, 1.4f, 23.0f}}},
        {"floo", {0.0f, 1.2f, 3.0f}, {1.7f, 0.0f, 3.0f}, 60, {{0.5f, 0.6f, 2.0f}, {0.5f, 0.6f, 4.0f}}},
    };
    RenderTestScene scene(window);
    game::Dungeon dungeon;
    dungeon.build(builtInLevel(), scene.renderer.materialList(), scene.renderer.meshList());
    GlTexture flat = flatNormalMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        Material* material = materialNamed(dungeon, c.material);
        ASSERT_NE(material, nullptr);
        lookAt(scene.camera, c.eye, c.target);
        if (std::strcmp(c.material, "floo") == 0)
            scene.camera.rotation.x = -35.0f;
        const glm::ivec2 centre = scene.project(c.target);
        for (int i = 0; i < 2; ++i) {
            game::SpellLight light = whiteLightAt(c.lights[i], 4.5f);
            scene.lights = {&light};
            const Picture mapped = scene.frame();
            // The material's own map steps aside for the flat one for a frame.
            std::swap(material->normal, flat);
            const Picture unmapped = scene.frame();
            std::swap(material->normal, flat);
            const std::string name = std::string("relief_") + c.material + "_" + std::to_string(i);
            saveArtefact(mapped, name);
            saveArtefact(unmapped, name + "_flat");
            // The subject is lit, and its map changes the shading of a good part of it, as the floor's always did.
            EXPECT_GT(mapped.meanBrightness(centre.x - c.half, centre.y - c.half, 2 * c.half, 2 * c.half), 20.0);
            EXPECT_GT(changedShare(mapped, unmapped, centre, c.half), 0.05);
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
