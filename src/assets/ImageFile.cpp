// Reading image files whole, refusing a damaged PNG before the image library can loop on it.
#include "assets/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Length and type before a chunk's data, its CRC after it.
constexpr uint64_t chunkFrameBytes = 12;
constexpr uint32_t largestChunkLength = 0x7FFFFFFFu;

uint32_t bigEndian32(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | uint32_t{bytes[3]};
}

struct LoadedFile {
    ~LoadedFile() { SDL_free(data); }
    void* data = nullptr;
    size_t size = 0;
};

} // namespace

std::string pngStructureProblem(const uint8_t* bytes, size_t size)
{
    // Other formats are left to the library, which tells them apart by their own signatures.
    if (size < sizeof pngSignature || std::memcmp(bytes, pngSignature, sizeof pngSignature) != 0)
        return "";
    uint64_t at = sizeof pngSignature;
    bool first = true;
    while (at < size) {
        if (size - at < chunkFrameBytes)
            return "the file ends inside the chunk at byte " + std::to_string(at);
        const uint32_t length = bigEndian32(bytes + at);
        const std::string type(reinterpret_cast<const char*>(bytes + at + 4), 4);
        if (length > largestChunkLength || chunkFrameBytes + length > size - at)
            return "the " + type + " chunk at byte " + std::to_string(at) + " claims " + std::to_string(length) +
                   " bytes, past the end of the file";
        if (first && type != "IHDR")
            return "the first chunk is " + type + ", not IHDR";
        if (type == "IEND")
            return "";
        first = false;
        at += chunkFrameBytes + length;
    }
    return "there is no IEND chunk";
}

SDL_Surface* loadImage(const char* path)
{
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (file == nullptr)
        return nullptr;
    LoadedFile loaded;
    loaded.data = SDL_LoadFile_RW(file, &loaded.size, 1);
    if (loaded.data == nullptr)
        return nullptr;
    if (loaded.size > static_cast<size_t>(INT32_MAX)) {
        SDL_SetError("%s: too large for an image", path);
        return nullptr;
    }
    const std::string problem = pngStructureProblem(static_cast<const uint8_t*>(loaded.data), loaded.size);
    if (!problem.empty()) {
        SDL_SetError("%s: damaged PNG: %s", path, problem.c_str());
        return nullptr;
    }
    // The file's extension is the library's hint for formats without a signature, as when it opens a path.
    const char* extension = std::strrchr(path, '.');
    return IMG_LoadTyped_RW(SDL_RWFromConstMem(loaded.data, static_cast<int>(loaded.size)), 1,
                            extension != nullptr ? extension + 1 : nullptr);
}

void imageLoadFault()
{
    printf("Image load error: %s", SDL_GetError());
    fflush(stdout);
    exit(1);
}
