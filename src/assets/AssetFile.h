// The asset floor's way in for its data files: the bounded reader, its refusals worded as the floor's messages are.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Opens path for reading when it is a regular file of at most largestBytes; otherwise null, with why in problem, and
// errno that of the failed open when there was nothing to open, 0 when the path was refused for what it is.
// Directories, FIFOs and devices are refused without blocking on them or reading them.
FILE* openAssetFile(const char* path, uint64_t largestBytes, std::string& problem);

// The whole of a file that openAssetFile accepts; false, with why in problem and errno as openAssetFile leaves it,
// when it cannot be had.
bool readAssetFile(const char* path, uint64_t largestBytes, std::vector<uint8_t>& bytes, std::string& problem);
