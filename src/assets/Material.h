// A named set of diffuse, normal and specular textures; shows its diffuse texture wherever a Texture is expected.
#pragma once

#include "assets/Texture.h"

struct Material : Texture {
    GLuint specular = 0;
    GLuint normal = 0;
};

// Takes images.name and uploads the diffuse, normal and specular images, in that order.
std::unique_ptr<Material> createMaterial(const MaterialImages& images);
// Deletes the three textures that createMaterial made, the last made first, and zeroes their handles.
void releaseMaterial(Material& material);
