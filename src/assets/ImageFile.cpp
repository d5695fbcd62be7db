// Reading image files whole, refusing a damaged PNG before the image library can loop on it.
#include "assets/ImageFile.h"

#include "assets/AssetFile.h"
#include "assets/DecodeBudget.h"

#include <GL/glew.h>
#include <SDL.h>
#include <SDL_image.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Length and type before a chunk's data, its CRC after it.
constexpr uint64_t chunkFrameBytes = 12;
constexpr uint32_t largestChunkLength = 0x7FFFFFFFu;

uint32_t bigEndian32(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | uint32_t{bytes[3]};
}

// Far more than any picture of ours, and little enough to read whole.
constexpr uint64_t largestImageFileBytes = uint64_t{64} << 20;
// What desktop drivers commonly take, used until a thread with a context has asked the driver.
constexpr int usualTextureSide = 16384;
// The IHDR chunk's data begins after the signature and the chunk's length and type; width and height lead it.
constexpr size_t headerDataAt = 8 + 8;
constexpr size_t decodedPixelBytes = 4;

std::atomic<int> knownTextureSide{0};

// Holds its share of the decode budget for as long as it lives.
class BudgetShare {
public:
    explicit BudgetShare(uint64_t share)
        : bytes(share)
    {
        DecodeBudget::images().take(bytes);
    }
    ~BudgetShare() { DecodeBudget::images().give(bytes); }
    BudgetShare(const BudgetShare&) = delete;
    BudgetShare& operator=(const BudgetShare&) = delete;

private:
    const uint64_t bytes;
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

std::string pngHeaderProblem(const uint8_t* bytes, size_t size, int largestSide)
{
    if (size == 0)
        return "the file is empty, not a PNG image";
    if (size < sizeof pngSignature || std::memcmp(bytes, pngSignature, sizeof pngSignature) != 0)
        return "the file is not a PNG image";
    if (size < headerDataAt + 8 || bigEndian32(bytes + sizeof pngSignature) != 13)
        return "the file's IHDR chunk is not the 13 bytes of a PNG header";
    const uint32_t width = bigEndian32(bytes + headerDataAt);
    const uint32_t height = bigEndian32(bytes + headerDataAt + 4);
    if (width == 0 || height == 0 || width > static_cast<uint32_t>(largestSide) ||
        height > static_cast<uint32_t>(largestSide))
        return "the image declares " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels; a side may have 1 to " + std::to_string(largestSide);
    return "";
}

int largestImageSide()
{
    const int known = knownTextureSide.load();
    if (known > 0)
        return known;
    // Only a thread with a current context may ask; decode threads take what it found. Without video, asking for
    // the context would replace the caller's error text.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GL_GetCurrentContext() == nullptr)
        return usualTextureSide;
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    if (side <= 0)
        return usualTextureSide;
    knownTextureSide.store(side);
    return side;
}

SDL_Surface* loadImage(const char* path)
{
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!readAssetFile(path, largestImageFileBytes, bytes, problem)) {
        // A path with nothing to open keeps the words the image library has always used for it.
        if (errno != 0)
            SDL_SetError("Couldn't open %s", path);
        else
            SDL_SetError("%s: %s", path, problem.c_str());
        return nullptr;
    }
    problem = pngStructureProblem(bytes.data(), bytes.size());
    if (!problem.empty()) {
        SDL_SetError("%s: damaged PNG: %s", path, problem.c_str());
        return nullptr;
    }
    // The declared size is checked before decoding: a few bytes can claim gigabytes of pixels.
    problem = pngHeaderProblem(bytes.data(), bytes.size(), largestImageSide());
    if (!problem.empty()) {
        SDL_SetError("%s: %s", path, problem.c_str());
        return nullptr;
    }
    const uint64_t decodedBytes =
        uint64_t{bigEndian32(bytes.data() + headerDataAt)} * bigEndian32(bytes.data() + headerDataAt + 4) * decodedPixelBytes;
    const BudgetShare share(decodedBytes);
    return IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, "PNG");
}

void imageLoadFault()
{
    printf("Image load error: %s", SDL_GetError());
    fflush(stdout);
    exit(1);
}
