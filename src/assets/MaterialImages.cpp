// Loading the PNG images of a material or of a single texture.
#include "assets/MaterialImages.h"

#include "assets/ImageFile.h"
#include "platform/GlDialect.h"

#include <SDL_image.h>
#include <initializer_list>
#include <string>

namespace {

// One image read and decoded, with the error text its load left behind.
struct ImageDecode {
    const char* path = nullptr;
    SDL_Surface* surface = nullptr;
    std::string error;
};

int decodeImage(void* data)
{
    ImageDecode& decode = *static_cast<ImageDecode*>(data);
    SDL_ClearError();
    decode.surface = loadImage(decode.path);
    decode.error = SDL_GetError();
    return 0;
}

// Reading and decoding an image is most of a material's start-up and touches no GL, so the normal and specular maps
// are decoded on two threads of their own while the calling thread decodes the diffuse image. SDL's own threads,
// unlike others, free the error text SDL keeps for them when they end.
void decodeTogether(ImageDecode (&decodes)[3])
{
    // The PNG loader sets itself up on its first use; that first use is here, before any worker runs.
    IMG_Init(IMG_INIT_PNG);
    SDL_Thread* workers[2] = {};
    for (int i = 0; i < 2; ++i)
        workers[i] = SDL_CreateThread(decodeImage, "image decode", &decodes[i + 1]);
    decodeImage(&decodes[0]);
    for (int i = 0; i < 2; ++i) {
        // A worker that could not be started leaves its image to the calling thread.
        if (workers[i] != nullptr)
            SDL_WaitThread(workers[i], nullptr);
        else
            decodeImage(&decodes[i + 1]);
    }
}

// SDL keeps its error text per thread. The calling thread is left the text that loading the three there, one after
// the other, would have left: its own earlier text, replaced by that of each load that set one, in path order.
void settleErrorText(const std::string& before, const ImageDecode (&decodes)[3])
{
    if (before.empty())
        SDL_ClearError();
    else
        SDL_SetError("%s", before.c_str());
    for (const ImageDecode& decode : decodes) {
        if (!decode.error.empty())
            SDL_SetError("%s", decode.error.c_str());
    }
}

} // namespace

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
    // Decode threads have no context to ask the driver's limit with; this thread asks for them first.
    largestImageSide();
    // Without threads the three are loaded one after the other.
    if (!platform::decodesOnThreads) {
        images.diffuse = loadImage(diffusePath);
        images.normal = loadImage(normalPath);
        images.specular = loadImage(specularPath);
    } else {
        const std::string errorBefore = SDL_GetError();
        ImageDecode decodes[3];
        decodes[0].path = diffusePath;
        decodes[1].path = normalPath;
        decodes[2].path = specularPath;
        decodeTogether(decodes);
        settleErrorText(errorBefore, decodes);
        images.diffuse = decodes[0].surface;
        images.normal = decodes[1].surface;
        images.specular = decodes[2].surface;
    }
    images.name = name;
    if (images.diffuse == nullptr || images.normal == nullptr || images.specular == nullptr)
        imageLoadFault();
    return true;
}
