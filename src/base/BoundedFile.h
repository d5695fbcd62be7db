// The one way in for files read at run time: a regular file within a size bound, refused before any byte is read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class BoundedFile {
public:
    // The words of a refusal, which each kind of file has its own of: "is a FIFO, not <kind>", "is 70 bytes, more
    // than the 64 <holder> may have", and what comes before the system's reason why the file cannot be opened.
    struct Wording {
        const char* kind;
        const char* holder;
        const char* cannotOpen;
    };

    // Opens path for reading when it is a regular file of at most largestBytes; otherwise null, with why in problem,
    // and errno that of the failed open when there was nothing to open, 0 when the path was refused for what it is.
    // Directories, FIFOs and devices are refused without blocking on them or reading them.
    static FILE* open(const char* path, uint64_t largestBytes, const Wording& wording, std::string& problem);

    // The whole of a file that open accepts; false, with why in problem and errno as open leaves it, when it cannot
    // be had.
    static bool read(const char* path, uint64_t largestBytes, const Wording& wording, std::vector<uint8_t>& bytes,
                     std::string& problem);
};
