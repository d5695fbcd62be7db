// A named GL 2D texture made from one image.
#pragma once

#include "assets/ResourceName.h"

#include <GL/glew.h>
#include <memory>

struct MaterialImages;
struct SDL_Surface;

struct Texture {
    ResourceName name;
    GLuint id = 0;
};

// Uploads images.diffuse into a new texture named "Font"; callers rename it when they want another name.
std::unique_ptr<Texture> createTexture(const MaterialImages& images);
// Deletes the texture that createTexture made and zeroes its handle; a texture without one is left alone.
void releaseTexture(Texture& texture);

// Makes a linear, edge-clamped GL_RGBA8 texture from the surface and leaves it bound to GL_TEXTURE_2D.
// Pixels that are not 4 bytes in RGBA or BGRA order with alpha are converted to RGBA first.
GLuint uploadSurface(SDL_Surface* surface);
