// Reads a finished frame back from GL and writes it with SDL_image.
#include "app/Screenshot.h"

#include "platform/Window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

Screenshot::Screenshot(const Window& shotWindow)
    : window(shotWindow)
{
}

void Screenshot::passEnds(RenderPass pass)
{
    if (pass == RenderPass::Overlay)
        frame = Picture::readBackBuffer(window.width, window.height);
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

    // The file keeps no alpha, as the window shows none.
    std::vector<uint8_t> rgb;
    rgb.reserve(frame.rgba.size() / 4 * 3);
    for (size_t i = 0; i < frame.rgba.size(); i += 4)
        rgb.insert(rgb.end(), &frame.rgba[i], &frame.rgba[i + 3]);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), frame.width, frame.height, 24,
                                                              frame.width * 3, SDL_PIXELFORMAT_RGB24);
    // The file is closed here, not by the image library, which drops the close's result: a full disk shows only there.
    const bool encoded = surface && IMG_SavePNG_RW(surface, SDL_RWFromFP(file, SDL_FALSE), 1) == 0;
    const std::string encodeError = SDL_GetError();
    SDL_ClearError();
    // A write that failed earlier leaves its mark on the stream even when the flush has nothing left to write.
    const bool flushed = fflush(file) == 0 && ferror(file) == 0;
    const int flushError = errno;
    const bool closed = fclose(file) == 0;
    const bool written = encoded && flushed && closed;
    if (!written) {
        problem = "cannot write " + path + ": " + (!encoded ? encodeError : strerror(flushed ? errno : flushError));
        std::remove(path.c_str());
    }
    SDL_FreeSurface(surface);
    return written;
}
