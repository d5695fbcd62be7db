// A named GL 2D texture made from one image.
#pragma once

#include "assets/ResourceName.h"

#include <GL/glew.h>
#include <memory>

struct MaterialImages;

struct Texture {
    ResourceName name;
    GLuint id = 0;
};

// Uploads images.diffuse into a new texture named "Font"; callers rename it when they want another name.
std::unique_ptr<Texture> createTexture(const MaterialImages& images);
