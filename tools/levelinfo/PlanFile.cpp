// The checks before a plan is written, and the write through a file of its own beside the path.
#include "PlanFile.h"

#include "cli/SameFile.h"
#include "picture/PngWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether the file there is empty or begins as every PNG file does; an unreadable file counts as neither.
bool emptyOrPng(const std::string& path)
{
    FILE* existing = fopen(path.c_str(), "rb");
    if (existing == nullptr)
        return false;
    const char signature[] = "\x89PNG\r\n\x1a\n";
    char head[sizeof signature - 1] = {};
    const size_t got = fread(head, 1, sizeof head, existing);
    fclose(existing);
    return got == 0 || (got == sizeof head && memcmp(head, signature, sizeof head) == 0);
}

} // namespace

std::string PlanFile::refusal(const std::string& path, const std::string& levelPath, bool overwrite)
{
    if (sameFile(path, levelPath))
        return "it is the level being read; give another file";
    struct stat existing = {};
    if (stat(path.c_str(), &existing) != 0)
        return "";
    if (S_ISDIR(existing.st_mode))
        return "it is a directory; give a file name";
    // The plan is renamed into place, which must never replace a device or a pipe.
    if (!S_ISREG(existing.st_mode))
        return "it is not a regular file; give a file to write";
    if (!overwrite && !emptyOrPng(path))
        return "it is there and is no PNG picture; --overwrite replaces it";
    return "";
}

bool PlanFile::write(const Picture& plan, const std::string& path, std::string& problem)
{
    std::string temporary = path + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        problem = strerror(errno);
        return false;
    }
    close(descriptor);
    // mkstemp makes a private file; the plan gets the modes a new file would have.
    const mode_t mask = umask(0);
    umask(mask);
    errno = 0;
    if (!writePng(plan, temporary)) {
        problem = errno != 0 ? strerror(errno) : "the picture could not be written";
        std::remove(temporary.c_str());
        return false;
    }
    if (chmod(temporary.c_str(), 0666 & ~mask) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
        problem = strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
