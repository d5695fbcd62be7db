// Reads a finished frame back from GL and writes it as a PNG file.
#include "app/Screenshot.h"

#include "picture/PngWriter.h"
#include "platform/Window.h"
#include "readback/FrameReadback.h"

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
        frame = readback::backBuffer(window.width, window.height);
}

bool Screenshot::write(const std::string& directory, std::string& path, std::string& problem) const
{
    // The file keeps no alpha, as the window shows none.
    const std::vector<uint8_t> bytes = encodePng(frame, PngChannels::Rgb);
    if (bytes.empty()) {
        problem = "no frame has been read to write";
        return false;
    }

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

    fwrite(bytes.data(), 1, bytes.size(), file);
    // A write that failed earlier leaves its mark on the stream even when the flush has nothing left to write.
    const bool flushed = fflush(file) == 0 && ferror(file) == 0;
    const int flushError = errno;
    const bool closed = fclose(file) == 0;
    const bool written = flushed && closed;
    if (!written) {
        problem = "cannot write " + path + ": " + strerror(flushed ? errno : flushError);
        std::remove(path.c_str());
    }
    return written;
}
