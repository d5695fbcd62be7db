// The assets' files, read through the bounded reader in the words that the asset floor's messages use.
#include "assets/AssetFile.h"

#include "base/BoundedFile.h"

namespace {

const BoundedFile::Wording assetWording{"a regular file", "it", ""};

} // namespace

FILE* openAssetFile(const char* path, uint64_t largestBytes, std::string& problem)
{
    return BoundedFile::open(path, largestBytes, assetWording, problem);
}

bool readAssetFile(const char* path, uint64_t largestBytes, std::vector<uint8_t>& bytes, std::string& problem)
{
    return BoundedFile::read(path, largestBytes, assetWording, bytes, problem);
}
