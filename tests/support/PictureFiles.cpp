// Reading pictures back from GL, and keeping them as test artefacts.
#include "support/Screenshot.h"

#include <GL/glew.h>
#include <algorithm>
#include <SDL_image.h>
#include <sys/stat.h>

double Picture::meanBrightness(int x, int y, int w, int h) const
{
    double sum = 0;
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col)
            sum += (at(col, row, 0) + at(col, row, 1) + at(col, row, 2)) / 3.0;
    return sum / (static_cast<double>(w) * h);
}

Picture readPicture(int width, int height)
{
    Picture picture;
    picture.width = width;
    picture.height = height;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    picture.rgba.resize(bottomUp.size());
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int row = 0; row < height; ++row)
        std::copy_n(bottomUp.data() + (height - 1 - row) * rowBytes, rowBytes, picture.rgba.data() + row * rowBytes);
    return picture;
}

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
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        picture.rgba.insert(picture.rgba.end(), row, row + static_cast<size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return picture;
}

size_t differingPixels(const Picture& a, const Picture& b)
{
    if (a.width != b.width || a.height != b.height)
        return static_cast<size_t>(std::max(a.width * a.height, b.width * b.height));
    size_t differing = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        differing += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2];
    return differing;
}

std::string saveArtefact(const Picture& picture, const std::string& name)
{
    mkdir(DUNGEON_ARTEFACT_DIR, 0755);
    const std::string path = std::string(DUNGEON_ARTEFACT_DIR) + "/" + name + ".png";
    // The window shows no alpha, so the kept picture is opaque too.
    std::vector<uint8_t> opaque = picture.rgba;
    for (size_t i = 3; i < opaque.size(); i += 4)
        opaque[i] = 255;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        opaque.data(), picture.width, picture.height, 32, picture.width * 4,
        SDL_PIXELFORMAT_ABGR8888);
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    return path;
}
