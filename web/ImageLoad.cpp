// PNG decoding for the browser build, with the error texts going where SDL's image library puts them.
#include <SDL_image.h>

#include <cstring>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

SDL_Surface* IMG_Load(const char* file)
{
    SDL_RWops* stream = SDL_RWFromFile(file, "rb");
    if (stream == nullptr)
        return nullptr;
    const Sint64 size = SDL_RWsize(stream);
    std::vector<unsigned char> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    const size_t read = bytes.empty() ? 0 : SDL_RWread(stream, bytes.data(), 1, bytes.size());
    SDL_RWclose(stream);
    if (bytes.empty() || read != bytes.size()) {
        SDL_SetError("Couldn't read %s", file);
        return nullptr;
    }

    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                                                  &channels, 4);
    if (pixels == nullptr) {
        SDL_SetError("%s: %s", file, stbi_failure_reason());
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface != nullptr) {
        const size_t rowBytes = static_cast<size_t>(width) * 4;
        for (int y = 0; y < height; ++y)
            memcpy(static_cast<unsigned char*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                   pixels + y * rowBytes, rowBytes);
    }
    stbi_image_free(pixels);
    return surface;
}
