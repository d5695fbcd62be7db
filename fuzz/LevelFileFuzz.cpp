// Reads arbitrary bytes as a level file and checks what it gives: it never crashes nor runs past its budgets, it
// fails exactly when it says why, and every line it says names the file.
#include "game/WalkCheck.h"
#include "level/LevelCheck.h"
#include "level/LevelFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void require(bool condition)
{
    if (!condition)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    level::LevelDescription description;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    const bool read = level::LevelFile::readText("fuzz.lua", std::string(reinterpret_cast<const char*>(data), size),
                                                 description, errors);
    require(read == errors.empty());
    if (read)
        level::LevelCheck::check(description, errors, warnings, game::WalkCheck::warn);
    for (const std::vector<std::string>* lines : {&errors, &warnings}) {
        for (const std::string& line : *lines)
            require(line.compare(0, 8, "fuzz.lua") == 0 && line.find('\n') == std::string::npos);
    }
    return 0;
}
