// Loading the PNG images of a material or of a single texture.
#include "assets/MaterialImages.h"

#include "assets/ImageFile.h"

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
    images.diffuse = loadImage(diffusePath);
    images.normal = loadImage(normalPath);
    images.specular = loadImage(specularPath);
    images.name = name;
    if (images.diffuse == nullptr || images.normal == nullptr || images.specular == nullptr)
        imageLoadFault();
    return true;
}
