// Opening run-time data files without ever blocking on, or reading, something that is not a bounded regular file.
#include "assets/AssetFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string kindProblem(mode_t mode)
{
    if (S_ISDIR(mode))
        return "is a directory, not a regular file";
    if (S_ISFIFO(mode))
        return "is a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "is a device, not a regular file";
    return "is not a regular file";
}

} // namespace

FILE* openAssetFile(const char* path, uint64_t largestBytes, std::string& problem)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        problem = std::strerror(errno);
        return nullptr;
    }
    errno = 0;
    struct stat status = {};
    if (fstat(descriptor, &status) != 0) {
        problem = std::strerror(errno);
        close(descriptor);
        return nullptr;
    }
    if (!S_ISREG(status.st_mode)) {
        problem = kindProblem(status.st_mode);
        close(descriptor);
        errno = 0;
        return nullptr;
    }
    if (static_cast<uint64_t>(status.st_size) > largestBytes) {
        problem = "is " + std::to_string(status.st_size) + " bytes, more than the " + std::to_string(largestBytes) +
                  " it may have";
        close(descriptor);
        errno = 0;
        return nullptr;
    }
    const int flags = fcntl(descriptor, F_GETFL);
    FILE* file = flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0 ? nullptr : fdopen(descriptor, "rb");
    if (file == nullptr) {
        problem = std::strerror(errno);
        close(descriptor);
        errno = 0;
    }
    return file;
}

bool readAssetFile(const char* path, uint64_t largestBytes, std::vector<uint8_t>& bytes, std::string& problem)
{
    FILE* file = openAssetFile(path, largestBytes, problem);
    if (file == nullptr)
        return false;
    bytes.clear();
    // The size was only a promise: a file that grows while it is read is still cut at the bound.
    uint8_t chunk[1 << 16];
    size_t got = 0;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0) {
        if (bytes.size() + got > largestBytes) {
            problem = "grew past the " + std::to_string(largestBytes) + " bytes it may have";
            fclose(file);
            errno = 0;
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    const bool failed = ferror(file) != 0;
    fclose(file);
    if (failed) {
        problem = "could not be read";
        errno = 0;
    }
    return !failed;
}
