// A throw-away copy of the run tree in which single files can be removed or replaced.
#include "RunTreeCopy.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

// Mirrors the run tree into a temporary directory made of links, which the destructor deletes.
// Changes go to the copy's own names, while original reads from the source tree. The source path
// is made absolute because a relative symlink target would be resolved from the link's own
// directory.
RunTreeCopy::RunTreeCopy(std::string runTree)
    : source(fs::absolute(runTree).string())
{
    // The process id keeps running programs apart, and the counter keeps apart several copies
    // within one process.
    static std::atomic<int> counter{0};
    root = (fs::temp_directory_path() /
            ("dungeon-tree-" + std::to_string(getpid()) + "-" + std::to_string(counter++)))
               .string();
    fs::create_directories(root);
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        const fs::path relative = fs::relative(entry.path(), source);
        const fs::path target = fs::path(root) / relative;
        if (entry.is_directory())
            fs::create_directories(target);
        else if (*relative.begin() == "assets")
            linkData(entry.path().string(), target.string());
        else
            fs::create_symlink(entry.path(), target);
    }
}

void RunTreeCopy::linkData(const std::string& from, const std::string& to)
{
    std::error_code error;
    // Symlinks are resolved first, so that the hard link names the data file itself and not a link
    // to it.
    const fs::path file = fs::canonical(from);
    fs::create_hard_link(file, to, error);
    if (error)
        fs::copy_file(file, to);
}

RunTreeCopy::~RunTreeCopy()
{
    // With an error code, remove_all reports failure without throwing a filesystem error out of
    // the destructor. It deletes symlinks without following them, so the originals stay.
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

void RunTreeCopy::remove(const std::string& path)
{
    fs::remove(fs::path(root) / path);
}

void RunTreeCopy::replace(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // The link must go first: opening it for writing would follow it and truncate the original
    // file.
    remove(path);
    std::ofstream(fs::path(root) / path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void RunTreeCopy::replace(const std::string& path, const std::string& text)
{
    replace(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> RunTreeCopy::original(const std::string& path) const
{
    std::ifstream in(fs::path(source) / path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
