// Reads and checks a level file in a child process of its own, which sends back the level or the lines saying why not.
#pragma once

#include "level/LevelCheck.h"
#include "level/LevelDescription.h"

#include <cstddef>
#include <string>
#include <vector>

namespace level {

class ContainedLevel {
public:
    // Far past what the reader's own budgets let a level take, so that only a fault of the reader meets them.
    static constexpr int processorSeconds = 4;
    static constexpr int clockSeconds = 8;
    static constexpr size_t memoryMiB = 512;

    // LevelFile::read and then LevelCheck::check with the walk's warnings, apart from the program: each mistake is one line in errors, each
    // warning one in warnings, and so is a crash, a hang or a runaway allocation of the reading, or an answer that
    // does not hold. The description is taken only from an answer that decodes and keeps the check's rules; true
    // when it was taken.
    static bool read(const std::string& path, LevelDescription& description, std::vector<std::string>& errors,
                     std::vector<std::string>& warnings, LevelCheck::WalkWarnings walkWarnings);

    // The half of read that takes the reader's answer, for bytes from anywhere: the lines of a decoded answer with
    // their control characters escaped, the description only where it keeps the check's rules, and otherwise the one
    // line saying why the answer was refused.
    static bool take(const std::string& path, const std::string& answer, LevelDescription& description,
                     std::vector<std::string>& errors, std::vector<std::string>& warnings,
                     LevelCheck::WalkWarnings walkWarnings);

    // Reads the level as read does and writes each error and warning as one line on standard error; false on any
    // error. The built-in level's copy kept in the program, taken where its file is not there at all, is ours and
    // is read in process.
    static bool load(const std::string& path, LevelDescription& description, LevelCheck::WalkWarnings walkWarnings);
};

} // namespace level
