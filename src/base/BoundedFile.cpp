// Opening and reading files without ever blocking on, or reading, something that is not a bounded regular file.
#include "base/BoundedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens and reads regular files up to a caller's size bound and words each refusal from the
// caller's Wording. open examines the descriptor it already holds rather than the path, so the
// file it checks is the file that gets read, even if the path changes meanwhile. read builds on
// open and counts the bytes again as they arrive.
std::string kindProblem(mode_t mode, const char* kind)
{
    const std::string what = std::string(", not ") + kind;
    if (S_ISDIR(mode))
        return "is a directory" + what;
    if (S_ISFIFO(mode))
        return "is a FIFO" + what;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "is a device" + what;
    return "is not a regular file";
}

} // namespace

FILE* BoundedFile::open(const char* path, uint64_t largestBytes, const Wording& wording, std::string& problem)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        problem = wording.cannotOpen + std::string(std::strerror(errno));
        return nullptr;
    }
    errno = 0;
    struct stat status = {};
    if (fstat(descriptor, &status) != 0) {
        problem = wording.cannotOpen + std::string(std::strerror(errno));
        close(descriptor);
        return nullptr;
    }
    if (!S_ISREG(status.st_mode)) {
        problem = kindProblem(status.st_mode, wording.kind);
        close(descriptor);
        // Set after close, which may itself change errno.
        errno = 0;
        return nullptr;
    }
    // A file of exactly largestBytes still passes.
    if (static_cast<uint64_t>(status.st_size) > largestBytes) {
        problem = "is " + std::to_string(status.st_size) + " bytes, more than the " + std::to_string(largestBytes) +
                  " " + wording.holder + " may have";
        close(descriptor);
        errno = 0;
        return nullptr;
    }
    // The flag was needed only for opening, so it is cleared before the stream is made. If either
    // step fails the descriptor is still ours to close; after fdopen succeeds the stream owns it.
    const int flags = fcntl(descriptor, F_GETFL);
    FILE* file = flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0 ? nullptr : fdopen(descriptor, "rb");
    if (file == nullptr) {
        problem = wording.cannotOpen + std::string(std::strerror(errno));
        close(descriptor);
        errno = 0;
    }
    return file;
}

bool BoundedFile::read(const char* path, uint64_t largestBytes, const Wording& wording, std::vector<uint8_t>& bytes,
                       std::string& problem)
{
    FILE* file = open(path, largestBytes, wording, problem);
    if (file == nullptr)
        return false;
    // A refusal by open leaves the caller's bytes alone; a later failure leaves what was read so
    // far.
    bytes.clear();
    // The size was only a promise: a file that grows while it is read is still cut at the bound.
    uint8_t chunk[1 << 16];
    size_t got = 0;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0) {
        // Tested before the insert, so bytes never passes the bound.
        if (bytes.size() + got > largestBytes) {
            problem = "grew past the " + std::to_string(largestBytes) + " bytes " + wording.holder + " may have";
            fclose(file);
            errno = 0;
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    // fread gives 0 at the end and on an error alike; ferror tells them apart and must be asked
    // before fclose.
    const bool failed = ferror(file) != 0;
    fclose(file);
    if (failed) {
        problem = "could not be read";
        errno = 0;
    }
    return !failed;
}
