// The generated materials as the lit pass shows them: a torch-lit corner of wall, floor and pillar.
#include "render/RenderTestScene.h"

#include "game/TorchLight.h"
#include "support/GlTest.h"

#include <SDL_image.h>

#include <cmath>
#include <memory>
#include <string>

using MaterialPicture = GlTest;

namespace {

// Texel lookup into a PNG of the run tree, loaded as the program loads its images.
TexelFunction imageTexels(const std::string& path)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    std::shared_ptr<SDL_Surface> surface(
        loaded != nullptr ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr, SDL_FreeSurface);
    SDL_FreeSurface(loaded);
    return [surface](float u, float v) {
        if (!surface)
            return glm::vec4(1.0f, 0.0f, 1.0f, 1.0f);
        const int x = std::min(static_cast<int>(u * surface->w), surface->w - 1);
        const int y = std::min(static_cast<int>(v * surface->h), surface->h - 1);
        const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
        return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    };
}

Material* generatedMaterial(RenderTestScene& scene, const std::string& diffuse, const std::string& normal, const std::string& specular)
{
    const std::string folder = "assets/texture/";
    return scene.addMaterial(imageTexels(folder + diffuse), imageTexels(folder + normal), imageTexels(folder + specular), 512);
}

// Spread of brightness over a square, relative to its mean: flat paint stays near 0.
double relativeSpread(const Picture& picture, glm::ivec2 centre, int half)
{
    double sum = 0.0;
    double squares = 0.0;
    int count = 0;
    for (int y = centre.y - half; y <= centre.y + half; ++y)
        for (int x = centre.x - half; x <= centre.x + half; ++x) {
            const double b = (picture.at(x, y, 0) + picture.at(x, y, 1) + picture.at(x, y, 2)) / 3.0;
            sum += b;
            squares += b * b;
            ++count;
        }
    const double mean = sum / count;
    return std::sqrt(std::max(0.0, squares / count - mean * mean)) / std::max(mean, 1.0);
}

} // namespace

TEST_F(MaterialPicture, TorchLitWallFloorAndPillar)
{
    RenderTestScene scene(window);
    Material* floor = generatedMaterial(scene, "dungeon_floor_dif.png", "dungeon_floor_normal.png", "dungeon_floor_spec.png");
    Material* wall = generatedMaterial(scene, "brickwall_stone_root_dif.png", "brickwall_stone_root_normal.png", "brickwall_stone_root_spec.png");
    Material* pillar = generatedMaterial(scene, "brick_pillar_dif.png", "brick_pillar_normal.png", "brick_pillar_spec.png");
    // A 3 m square of floor, a 3 m wall behind it and a column at its corner, as one tile of the dungeon.
    scene.addQuad(floor, {1.5f, 0.0f, 1.5f}, {-3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -3.0f});
    scene.addQuad(wall, {1.5f, 3.0f, 1.5f}, {-3.0f, 0.0f, 0.0f}, {0.0f, -3.0f, 0.0f});
    scene.addBox(pillar, {-1.5f, 1.5f, 1.5f}, {0.2f, 1.5f, 0.2f});
    scene.camera.position = glm::vec3(0.3f, 1.2f, -2.2f);
    scene.camera.rotation = glm::vec3(-8.0f, 10.0f, 0.0f);
    game::TorchLight torch;
    torch.position = glm::vec4(0.9f, 1.9f, 0.6f, 1.0f);
    torch.color = glm::vec3(1.0f, 147.0f / 255.0f, 41.0f / 255.0f);
    torch.power = 4.5f;
    torch.basePower = 4.5f;
    scene.lights.push_back(&torch);

    testing::internal::CaptureStdout();
    const Picture picture = scene.frame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    saveArtefact(picture, "generated_materials_tile");
    // Lit, neither black nor burnt out, and showing its stones rather than flat paint.
    struct Spot {
        const char* what;
        glm::vec3 world;
    };
    for (const Spot& spot : {Spot{"wall", {0.3f, 1.6f, 1.5f}}, Spot{"floor", {0.3f, 0.0f, 0.2f}}}) {
        SCOPED_TRACE(spot.what);
        const glm::ivec2 pixel = scene.project(spot.world);
        const double mean = picture.meanBrightness(pixel.x - 40, pixel.y - 40, 81, 81);
        EXPECT_GT(mean, 25.0);
        EXPECT_LT(mean, 220.0);
        EXPECT_GT(relativeSpread(picture, pixel, 40), 0.08);
    }
}
