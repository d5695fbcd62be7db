// PNG decoding for the browser build, with the error texts going where SDL's image library puts them.
#include <SDL_image.h>

#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

// Reads the whole stream into memory, decodes it there and copies the pixels into a surface that
// the caller owns and frees. The encoded bytes and the decoded pixels are both released here on
// every path.
SDL_Surface* IMG_LoadTyped_RW(SDL_RWops* src, int freesrc, const char*)
{
    if (src == nullptr)
        return nullptr;
    size_t size = 0;
    void* bytes = SDL_LoadFile_RW(src, &size, freesrc);
    if (bytes == nullptr)
        return nullptr;

    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count
    // and is not used.
    unsigned char* pixels =
        stbi_load_from_memory(static_cast<const stbi_uc*>(bytes), static_cast<int>(size), &width, &height, &channels, 4);
    SDL_free(bytes);
    if (pixels == nullptr) {
        SDL_SetError("%s", stbi_failure_reason());
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface != nullptr) {
        const size_t rowBytes = static_cast<size_t>(width) * 4;
        // Copied row by row, since the surface's pitch may be wider than the pixels of a row.
        for (int y = 0; y < height; ++y)
            memcpy(static_cast<unsigned char*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                   pixels + y * rowBytes, rowBytes);
    }
    stbi_image_free(pixels);
    return surface;
}

int IMG_Init(int flags)
{
    // Asked for several formats, the answer keeps the PNG bit alone: flags 3 gives 2.
    return flags & IMG_INIT_PNG;
}
