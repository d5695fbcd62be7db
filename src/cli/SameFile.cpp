// Comparing files by identity rather than by the spelling of their paths.
#include "cli/SameFile.h"

#include <filesystem>
#include <system_error>

bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code ignored;
    return std::filesystem::equivalent(a, b, ignored);
}
