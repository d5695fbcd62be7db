// A named set of diffuse, normal and specular textures; shows its diffuse texture wherever a Texture is expected.
#pragma once

#include "assets/Texture.h"

// Owned as its textures are; they go in the reverse of their making, specular, normal, then the diffuse one.
struct Material : Texture {
    GlTexture normal;
    GlTexture specular;
};

// Takes images.name and uploads the diffuse, normal and specular images, in that order.
std::unique_ptr<Material> createMaterial(const MaterialImages& images);
