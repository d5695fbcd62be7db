// The animated flame of a torch: short-lived billboards replaced whenever they burn out.
#pragma once

#include "assets/Mesh.h"
#include "assets/Texture.h"
#include "particles/Flame.h"

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

class TorchFlames {
public:
    // Loads "assets/texture/torch_flame.png" and builds the quad of one atlas cell. Needs the GL context.
    TorchFlames();
    // Takes a quad and a texture made elsewhere; simulating needs neither on the GPU.
    TorchFlames(std::unique_ptr<Mesh> quadMesh, std::unique_ptr<Texture> texture);
    // Releases the quad and the texture that the loading constructor made; those handed in stay their maker's.
    ~TorchFlames();

    // A new flame at (x, y, z), which also becomes the point where every replacement burns.
    void addFlame(float x, float y, float z);
    // Ages the flames and replaces those that have burnt out.
    void update(float dt);

    std::vector<Flame> flames;
    std::unique_ptr<Mesh> quadMesh;
    std::unique_ptr<Texture> texture;
    glm::vec3 respawnPoint;

private:
    Flame makeFlame(glm::vec3 position, float lifetime) const;

    // Set by the loading constructor, which made the quad and the texture on the GPU.
    bool madeOnGpu = false;
};
