// The check of a level description before anything is drawn: its mistakes, which stop the program, and its warnings.
#pragma once

#include "level/LevelDescription.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace level {

class LevelCheck {
public:
    // As many instances as a tile holds: floor, ceiling and four walls with their pillars.
    static constexpr int32_t tileInstances = 10;
    // Meshes the renderer draws for a level, tile pieces and props together; the built-in level has 171.
    static constexpr size_t levelMeshes = 2048;
    // The point lights the renderer takes, the spell light among them.
    static constexpr size_t lights = 4;
    static constexpr size_t routeCommands = 100000;
    // The grid a level may fill: columns and rows 0 to gridSize - 1.
    static constexpr int32_t gridSize = 64;

    // The cell a point of the world lies in, found as the player finds its own.
    static Cell cellOf(const glm::vec3& point);
    // How a line names a cell, "(2, 5)", and a place in the file, "crypt.lua:12" or the file alone for line 0.
    static std::string cellText(const Cell& cell);
    static std::string where(const std::string& file, int32_t line);
    // The text as printableText writes it, so that a line stays one line and reaches the terminal as text whatever
    // names and strings the file holds.
    static std::string oneLine(const std::string& text);
    // A warning's line: the place, the entry and what to do.
    static std::string warning(const std::string& file, int32_t line, const std::string& entry,
                               const std::string& what);

    // The warnings of the walk through the level, a tile it cannot reach and a route into a wall: they ask the walk's
    // rule, which lives on the game's floor above this one, so the check is handed them.
    using WalkWarnings = void (*)(const LevelDescription& level, std::vector<std::string>& warnings);

    // Appends one line for each mistake and each warning, naming the file, the line, the entry and what to do.
    static void check(const LevelDescription& level, std::vector<std::string>& errors,
                      std::vector<std::string>& warnings, WalkWarnings walkWarnings);
};

} // namespace level
