// A path is taken apart as written, then followed through the links on the way to where it leads.
#include "base/RunTreePath.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

// The checks on the text alone come before the one that asks the file system, and the first that
// fails gives the reason.
std::string RunTreePath::refusal(const std::string& path)
{
    if (path.empty())
        return "is empty";
    for (const char c : path) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return "holds a control character";
    }
    if (path.front() == '/')
        return "is absolute";
    // The depth is tested after each part, not at the end: a/../../b counts 1, 0, -1 and is
    // refused there, though b would bring it back to 0.
    int depth = 0;
    for (const fs::path& part : fs::path(path)) {
        if (part == "..")
            --depth;
        else if (part != "." && !part.empty())
            ++depth;
        if (depth < 0)
            return "climbs out of the run tree with ..";
    }
    std::error_code error;
    const fs::path tree = fs::canonical(fs::current_path(error), error);
    const fs::path target = error ? fs::path() : fs::weakly_canonical(tree / path, error);
    if (error)
        return "cannot be followed: " + error.message();
    // Whole components are compared, so /run/tree2 does not pass as a place inside /run/tree.
    if (std::mismatch(tree.begin(), tree.end(), target.begin(), target.end()).first != tree.end())
        return "leads out of the run tree through a link";
    return "";
}
