// Reads a level file: its text run in the sandbox, then the walk over the entries it declared.
#include "level/LevelFile.h"

#include "assets/AssetFile.h"
#include "level/EntryWalk.h"
#include "level/LevelCheck.h"
#include "level/LevelLimits.h"
#include "level/LevelSandbox.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace level {

// The build's copy of the built-in level's file.
extern const char builtInLevelText[];
extern const size_t builtInLevelTextSize;

bool LevelFile::read(const std::string& path, LevelDescription& description, std::vector<std::string>& errors)
{
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!readAssetFile(path.c_str(), LevelLimits::fileBytes, bytes, problem)) {
        errors.push_back(
            LevelCheck::oneLine(path + ": cannot read the level: " + problem + "; give the path of a level file"));
        return false;
    }
    return readText(path, std::string(bytes.begin(), bytes.end()), description, errors);
}

bool LevelFile::readText(const std::string& name, const std::string& text, LevelDescription& description,
                         std::vector<std::string>& errors)
{
    const size_t before = errors.size();
    description = LevelDescription();
    description.file = name;
    description.textHash = hashText(text);

    LevelSandbox sandbox;
    if (sandbox.run(name, text, errors))
        EntryWalk(sandbox.state(), name, description, errors).walk();
    return errors.size() == before;
}

bool LevelFile::load(const std::string& path, LevelDescription& description, LevelCheck::WalkWarnings walkWarnings)
{
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    // Started where there is no run tree, a program plays the built-in level it carries and fails where it always
    // did, on its first shader; a built-in file that is there but damaged is reported like any other level.
    struct stat status;
    const bool carried =
        path == builtInPath && stat(path.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR);
    const bool taken = carried ? readText(path, std::string(builtInLevelText, builtInLevelTextSize), description, errors)
                               : read(path, description, errors);
    if (taken)
        LevelCheck::check(description, errors, warnings, walkWarnings);
    for (const std::string& line : errors)
        fprintf(stderr, "%s\n", line.c_str());
    for (const std::string& line : warnings)
        fprintf(stderr, "%s\n", line.c_str());
    fflush(stderr);
    return errors.empty();
}

std::string LevelFile::hashText(const std::string& text)
{
    // This is the 64-bit FNV-1a hash: each byte is mixed in first and the multiplication follows.
    // The product is meant to wrap, which unsigned arithmetic allows.
    uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        // The cast matters where char is signed: byte 0xE9 would otherwise widen with its upper
        // bits set and give another hash than on platforms with unsigned char.
        hash ^= static_cast<uint8_t>(c);
        hash *= 1099511628211ull;
    }
    // Sixteen hex digits and the closing zero; the format pads with zeros, so the result has the
    // same length for any text.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

} // namespace level
