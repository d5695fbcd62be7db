// Pictures read from files, compared, and kept as test artefacts.
#include "picture/PngWriter.h"
#include "support/BuildPaths.h"
#include "support/PictureFiles.h"

#include <algorithm>
#include <SDL_image.h>
#include <sys/stat.h>

// Loads pictures into tightly packed RGBA bytes, counts the pixels in which two of them differ,
// and writes pictures out as PNG files. The comparison relies on that packing, four bytes to a
// pixel with no gaps between rows.
Picture loadPicture(const std::string& path)
{
    Picture picture;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded)
        return picture;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    picture.width = rgba->w;
    picture.height = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, which may include padding, but only width * 4 bytes are
        // copied.
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        picture.rgba.insert(picture.rgba.end(), row, row + static_cast<size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return picture;
}

size_t differingPixels(const Picture& a, const Picture& b)
{
    // The larger area is returned: 2 x 3 against 4 x 1 gives 6.
    if (a.width != b.width || a.height != b.height)
        return static_cast<size_t>(std::max(a.width * a.height, b.width * b.height));
    size_t differing = 0;
    // Alpha, at i + 3, is left out of the comparison.
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        differing += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2];
    return differing;
}

std::string saveArtefact(const Picture& picture, const std::string& name)
{
    mkdir(DUNGEON_ARTEFACT_DIR, 0755);
    const std::string path = std::string(DUNGEON_ARTEFACT_DIR) + "/" + name + ".png";
    // The window shows no alpha, so the kept picture is opaque too.
    writePng(picture, path, PngChannels::Rgb);
    return path;
}
