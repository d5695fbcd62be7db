// The images of one material, or of one single texture, while its textures are being made.
#pragma once

#include "assets/ResourceName.h"

#include <SDL.h>

struct MaterialImages {
    ResourceName name;
    SDL_Surface* diffuse = nullptr;
    SDL_Surface* normal = nullptr;
    SDL_Surface* specular = nullptr;

    // Frees each surface that is present.
    void release();
};

// Loads the three images; an image that cannot be loaded ends the process with "Image load error: ...".
bool loadMaterialImages(MaterialImages& images, const char* diffusePath, const char* normalPath,
                        const char* specularPath, ResourceName name);
