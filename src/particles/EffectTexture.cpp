// Loading the single image of a billboard effect into a named texture.
#include "particles/EffectTexture.h"

#include "assets/MaterialImages.h"
#include "assets/Texture.h"

#include <SDL_image.h>
#include <cstdio>
#include <cstdlib>

std::unique_ptr<Texture> loadEffectTexture(const char* path, ResourceName name)
{
    MaterialImages images;
    images.diffuse = IMG_Load(path);
    // An effect without its picture would draw garbage; stop at start-up instead.
    if (images.diffuse == nullptr) {
        std::printf("Image load error: %s", SDL_GetError());
        std::fflush(stdout);
        std::exit(1);
    }
    std::unique_ptr<Texture> texture = createTexture(images);
    texture->name = name;
    images.release();
    return texture;
}
