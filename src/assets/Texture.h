// A named GL 2D texture made from one image, owned: it goes with the texture.
#pragma once

#include "assets/ResourceName.h"
#include "platform/GlHandle.h"

#include <memory>

struct MaterialImages;
struct SDL_Surface;

struct Texture {
    ResourceName name;
    GlTexture id;
};

// Uploads images.diffuse into a new texture named "Font"; callers rename it when they want another name.
std::unique_ptr<Texture> createTexture(const MaterialImages& images);

// Makes a linear, edge-clamped GL_RGBA8 texture from the surface and leaves it bound to GL_TEXTURE_2D.
// Pixels that are not 4 bytes in RGBA or BGRA order with alpha are converted to RGBA first.
GlTexture uploadSurface(SDL_Surface* surface);
