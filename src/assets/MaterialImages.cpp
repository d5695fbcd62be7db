// Loading the PNG images of a material or of a single texture.
#include "assets/MaterialImages.h"

#include <SDL_image.h>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

void MaterialImages::release()
{
    for (SDL_Surface** surface : {&diffuse, &normal, &specular}) {
        if (*surface != nullptr)
            SDL_FreeSurface(*surface);
        *surface = nullptr;
    }
}

bool loadMaterialImages(MaterialImages& images, const char* diffusePath, const char* normalPath,
                        const char* specularPath, ResourceName name)
{
    images.diffuse = IMG_Load(diffusePath);
    images.normal = IMG_Load(normalPath);
    images.specular = IMG_Load(specularPath);
    images.name = name;
    if (images.diffuse == nullptr || images.normal == nullptr || images.specular == nullptr) {
        printf("Image load error: %s", SDL_GetError());
        fflush(stdout);
        exit(1);
    }
    return true;
}
