// Making the diffuse, normal and specular textures of one material.
#include "assets/Material.h"

#include "assets/MaterialImages.h"
#include "render/GlDiagnostics.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>

namespace {

// A material needs all three images; a missing one ends the process as an unreadable image does.
void requireImage(const SDL_Surface* surface)
{
    if (surface != nullptr)
        return;
    printf("Image load error: %s", SDL_GetError());
    fflush(stdout);
    exit(1);
}

} // namespace

std::unique_ptr<Material> createMaterial(const MaterialImages& images)
{
    requireImage(images.diffuse);
    requireImage(images.normal);
    requireImage(images.specular);
    auto material = std::make_unique<Material>();
    material->name = images.name;
    material->id = uploadSurface(images.diffuse);
    reportGlError(__LINE__);
    material->normal = uploadSurface(images.normal);
    reportGlError(__LINE__);
    material->specular = uploadSurface(images.specular);
    reportGlError(__LINE__);
    return material;
}
