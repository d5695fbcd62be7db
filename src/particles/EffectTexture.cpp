// Loading the single image of a billboard effect into a named texture.
#include "particles/EffectTexture.h"

#include "assets/ImageFile.h"
#include "assets/MaterialImages.h"
#include "assets/Texture.h"

std::unique_ptr<Texture> loadEffectTexture(const char* path, ResourceName name)
{
    MaterialImages images;
    // An effect without its picture would draw garbage: createTexture ends the start-up instead.
    images.diffuse = loadImage(path);
    std::unique_ptr<Texture> texture = createTexture(images);
    texture->name = name;
    images.release();
    return texture;
}
