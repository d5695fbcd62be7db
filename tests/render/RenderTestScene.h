// A small scene for the renderer's picture tests: materials from generated images, quads and boxes, lights, effects.
#pragma once

#include "assets/Material.h"
#include "assets/Mesh.h"
#include "assets/MeshGeometry.h"
#include "game/Camera.h"
#include "game/ILight.h"
#include "game/SpellLight.h"
#include "gui/Canvas.h"
#include "gui/Rectangle.h"
#include "particles/GlitterEffect.h"
#include "particles/ParticleSystem.h"
#include "particles/TorchFlames.h"
#include "render/GameRenderer.h"
#include "support/PictureFiles.h"

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

class Window;
struct ModelData;

// One texel of a generated image from its coordinates in 0..1, u to the right and v down.
using TexelFunction = std::function<glm::vec4(float u, float v)>;

// The material kinds the tests build on.
namespace testmaterial {
glm::vec4 flatNormal(float u, float v);
glm::vec4 plainGrey(float u, float v);
glm::vec4 noSpecular(float u, float v);
glm::vec4 stoneDiffuse(float u, float v);
glm::vec4 stoneNormal(float u, float v);
glm::vec4 stoneSpecular(float u, float v);
// A normal map whose every texel leans the same way in tangent space (x right, y up in the image).
TexelFunction leaningNormal(glm::vec3 tangentSpaceNormal);
} // namespace testmaterial

// A steady white light, so that brightness compares directly.
game::SpellLight whiteLightAt(glm::vec3 position, float power = 7.5f);

class RenderTestScene {
public:
    // Initialises a renderer on the window and sets the camera to look down on the origin from the -z side.
    explicit RenderTestScene(Window* window);

    Material* addMaterial(const TexelFunction& diffuse, const TexelFunction& normal, const TexelFunction& specular,
                          int size = 256);
    Texture* addTexture(const TexelFunction& image, int size = 64);
    // As addTexture, for an owner of its own such as an emitter.
    static std::unique_ptr<Texture> makeTexture(const TexelFunction& image, int size = 64);
    // A quad from its image's top-left corner along the directions of growing u (image right) and v (image down);
    // it faces the side from which u runs right and v runs down.
    Mesh* addQuad(Material* material, glm::vec3 topLeft, glm::vec3 alongU, glm::vec3 alongV);
    // An axis-aligned box of six outward-facing quads, one mesh.
    Mesh* addBox(Material* material, glm::vec3 centre, glm::vec3 halfSize);
    // The floor of 14 x 14 around the origin, a 4 m wall at z = 5 facing the camera, a unit box on the floor.
    void addRoom(Material* floor, Material* wall, Material* box);

    // Draws and presents one frame.
    void render();
    // Draws a frame and reads back what the window shows.
    Picture frame();
    // The scene image of the last frame before the post-processing, top row first.
    Picture sceneImage();
    // The window pixel (top-left origin) that a world point lands on.
    glm::ivec2 project(glm::vec3 world);
    // Float bloom images, free of the 8-bit steps of the real ones, so that the glow's own shape shows.
    void useFloatBloomImages();
    // Mean brightness of the square of (2 * radius + 1) pixels around where a world point lands.
    double brightnessAt(const Picture& picture, glm::vec3 world, int radius = 3);

    GameRenderer renderer;
    Camera camera;
    std::vector<game::ILight*> lights;
    std::unique_ptr<TorchFlames> torchFlames;
    std::unique_ptr<GlitterEffect> glitter;
    std::vector<ParticleSystem*> particleSystems;
    std::unique_ptr<gui::Rectangle> screenQuad;
    std::unique_ptr<gui::Canvas> canvas;

private:
    // The model's geometry, kept, and a view of it with the material, in the renderer's list.
    Mesh* addModelMesh(Material* material, const ModelData& model);

    std::vector<std::unique_ptr<Material>> ownedMaterials;
    std::vector<std::unique_ptr<Texture>> ownedTextures;
    std::vector<std::unique_ptr<MeshGeometry>> ownedGeometry;
    std::vector<std::unique_ptr<Mesh>> ownedMeshes;
};
