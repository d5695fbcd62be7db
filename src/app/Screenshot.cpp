// Reads a finished frame back from GL and writes it with SDL_image.
#include "app/Screenshot.h"

#include <GL/glew.h>
#include <SDL.h>
#include <SDL_image.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

Screenshot::Screenshot(int imageWidth, int imageHeight)
    : width(imageWidth), height(imageHeight)
{
}

void Screenshot::passEnds(RenderPass pass)
{
    if (pass != RenderPass::Overlay)
        return;
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> bottomUp(rowBytes * height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    rows.resize(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&rows[y * rowBytes], &bottomUp[(height - 1 - y) * rowBytes], rowBytes);
}

bool Screenshot::write(const std::string& directory, std::string& path, std::string& problem) const
{
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        problem = "cannot make " + directory + ": " + error.message();
        return false;
    }

    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);

    // A new file only, so that two screenshots in one second both stay.
    FILE* file = nullptr;
    for (int number = 1; !file; ++number) {
        path = directory + "/" + stamp + (number > 1 ? "_" + std::to_string(number) : "") + ".png";
        file = fopen(path.c_str(), "wbx");
        if (!file && errno != EEXIST) {
            problem = "cannot write " + path + ": " + strerror(errno);
            return false;
        }
    }

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rows.data()), width, height, 24,
                                                              width * 3, SDL_PIXELFORMAT_RGB24);
    const bool written = surface && IMG_SavePNG_RW(surface, SDL_RWFromFP(file, SDL_TRUE), 1) == 0;
    if (!written) {
        problem = "cannot write " + path + ": " + SDL_GetError();
        SDL_ClearError();
        if (!surface)
            fclose(file);
        std::remove(path.c_str());
    }
    SDL_FreeSurface(surface);
    return written;
}
