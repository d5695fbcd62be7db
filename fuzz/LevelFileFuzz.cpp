// Both halves of the contained level reader on arbitrary bytes. As a level file, read in process as the reader's
// child reads it, so that a crash or an overrun is the fuzzer's to see: it never crashes nor runs past its budgets,
// it fails exactly when it says why, every line it says names the file, and its answer comes back as it went. As a
// reader's answer, taken as the program takes it: refused in one line, or a level that the check holds.
#include "game/WalkCheck.h"
#include "level/ContainedLevel.h"
#include "level/LevelAnswer.h"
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

void requireOneLineEach(const std::vector<std::string>& lines, const std::string& file)
{
    for (const std::string& line : lines)
        require(line.compare(0, file.size(), file) == 0 && line.find('\n') == std::string::npos);
}

void readAsLevel(const std::string& bytes)
{
    level::LevelAnswer answer;
    const bool read = level::LevelFile::readText("fuzz.lua", bytes, answer.description, answer.errors);
    require(read == answer.errors.empty());
    if (read)
        level::LevelCheck::check(answer.description, answer.errors, answer.warnings, game::WalkCheck::warn);
    requireOneLineEach(answer.errors, "fuzz.lua");
    requireOneLineEach(answer.warnings, "fuzz.lua");
    answer.described = answer.errors.empty();
    const std::string sent = answer.encode();
    level::LevelAnswer taken;
    std::string problem;
    require(taken.decode(sent, "fuzz.lua", problem) && taken.encode() == sent);
}

void takeAsAnswer(const std::string& bytes)
{
    level::LevelDescription description;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    const bool taken =
        level::ContainedLevel::take("answer.lua", bytes, description, errors, warnings, game::WalkCheck::warn);
    require(taken == errors.empty());
    for (const std::vector<std::string>* lines : {&errors, &warnings}) {
        for (const std::string& line : *lines) {
            for (const char c : line)
                require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
        }
    }
    if (taken) {
        std::vector<std::string> broken;
        level::LevelCheck::check(description, broken, warnings, game::WalkCheck::warn);
        require(broken.empty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    readAsLevel(bytes);
    takeAsAnswer(bytes);
    return 0;
}
