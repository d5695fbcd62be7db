// The animated flame of a torch: short-lived billboards replaced whenever they burn out.
#pragma once

#include "particles/BillboardPicture.h"
#include "particles/Flame.h"

#include <glm/vec3.hpp>
#include <vector>

class TorchFlames {
public:
    // Loads "assets/texture/torch_flame.png" and builds the quad of one atlas cell. Needs the GL context.
    TorchFlames();
    // Shows the picture handed in; an empty one simulates without the GPU.
    explicit TorchFlames(BillboardPicture picture);

    // A new flame at (x, y, z), which also becomes the point where every replacement burns.
    void addFlame(float x, float y, float z);
    // Ages the flames and replaces those that have burnt out.
    void update(float dt);

    std::vector<Flame> flames;
    BillboardPicture picture;
    glm::vec3 respawnPoint;

private:
    static Flame makeFlame(glm::vec3 position, float lifetime);
};
