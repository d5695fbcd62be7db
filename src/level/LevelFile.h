// Reads a level file: Lua 5.1 run in a sandbox within a time and memory budget, turned into a level description.
#pragma once

#include "level/LevelCheck.h"
#include "level/LevelDescription.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace level {

class LevelFile {
public:
    // The level the programs play when no --level is given, relative to the run tree.
    static constexpr const char* builtInPath = "assets/levels/dungeon.lua";

    // Reads the file at path into description; false when it cannot be read, is no valid level script, or its
    // entries have the wrong shape. Each mistake is one line in errors, naming the file, the line and the entry.
    static bool read(const std::string& path, LevelDescription& description, std::vector<std::string>& errors);
    // The same for a level given as its text; name stands for the file in the lines.
    static bool readText(const std::string& name, const std::string& text, LevelDescription& description,
                         std::vector<std::string>& errors);

    // Reads and checks the level, writing each error and warning as one line on standard error; false on any error.
    // Where the built-in level's file is not there at all, its copy kept in the program is read.
    static bool load(const std::string& path, LevelDescription& description, LevelCheck::WalkWarnings walkWarnings);

    // The 64-bit FNV-1a hash of a level's text, in 16 hexadecimal digits: what a recording keeps of its level.
    static std::string hashText(const std::string& text);
};

} // namespace level
