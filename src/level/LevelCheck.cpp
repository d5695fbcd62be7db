// Each rule a level must keep to be built and drawn; the walk's warnings, handed in, follow the mistakes.
#include "level/LevelCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

namespace level {

namespace {

constexpr float cellSpacing = 3.0f;

int32_t instancesOf(const TileEntry& tile)
{
    int32_t count = 0;
    for (Piece piece : tile.pieces)
        count += piece == Piece::floor || piece == Piece::ceiling ? 1 : 2;
    return count;
}

class Checker {
public:
    Checker(const LevelDescription& checked, std::vector<std::string>& errorLines) : level(checked), errors(errorLines)
    {
        for (size_t i = 0; i < level.tiles.size(); ++i)
            cells.emplace(std::make_pair(level.tiles[i].cell.column, level.tiles[i].cell.row), i);
    }

    void checkTiles();
    void checkNames();
    void checkPlaced();
    void checkLights();
    void checkStart();

private:
    std::string where(int32_t line) const { return LevelCheck::where(level.file, line); }
    void error(int32_t line, const std::string& entry, const std::string& what)
    {
        errors.push_back(LevelCheck::oneLine(where(line) + ": " + entry + ": " + what));
    }
    const TileEntry* tileAt(const Cell& cell) const
    {
        const auto found = cells.find({cell.column, cell.row});
        return found == cells.end() ? nullptr : &level.tiles[found->second];
    }
    bool hasModel(const std::string& name) const
    {
        return std::any_of(level.models.begin(), level.models.end(),
                           [&](const ModelEntry& model) { return model.name == name; });
    }
    std::string modelNames() const;

    const LevelDescription& level;
    std::vector<std::string>& errors;
    // The first tile on each cell.
    std::map<std::pair<int32_t, int32_t>, size_t> cells;
};

std::string Checker::modelNames() const
{
    std::string names;
    for (const ModelEntry& model : level.models)
        names += (names.empty() ? "" : ", ") + model.name;
    return names.empty() ? "(none declared)" : names;
}

void Checker::checkTiles()
{
    size_t meshes = level.props.size();
    for (const TileEntry& tile : level.tiles) {
        const std::string entry = "tile " + LevelCheck::cellText(tile.cell);
        if (tile.cell.column < 0 || tile.cell.row < 0 || tile.cell.column >= LevelCheck::gridSize ||
            tile.cell.row >= LevelCheck::gridSize)
            error(tile.line, entry, "outside the grid; columns and rows go from 0 to " +
                                        std::to_string(LevelCheck::gridSize - 1));
        const TileEntry* first = tileAt(tile.cell);
        if (first != &tile)
            error(tile.line, entry, "two tiles on one cell, the other from line " + std::to_string(first->line) +
                                        "; keep one of them");
        const int32_t instances = instancesOf(tile);
        if (instances > LevelCheck::tileInstances)
            error(tile.line, entry, std::to_string(instances) + " instances, more than the " +
                                        std::to_string(LevelCheck::tileInstances) +
                                        " a tile holds; list each piece once");
        meshes += static_cast<size_t>(instances);
    }
    if (meshes > LevelCheck::levelMeshes)
        error(0, "level", std::to_string(meshes) + " meshes of tiles and props, more than the " +
                              std::to_string(LevelCheck::levelMeshes) + " a level may draw; make it smaller");
}

void Checker::checkNames()
{
    for (size_t i = 0; i < level.materials.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (level.materials[j].name == level.materials[i].name)
                error(level.materials[i].line, "material \"" + level.materials[i].name + "\"",
                      "declared twice, first on line " + std::to_string(level.materials[j].line) + "; keep one");
        }
    }
    for (size_t i = 0; i < level.models.size(); ++i) {
        const ModelEntry& model = level.models[i];
        const std::string entry = "model \"" + model.name + "\"";
        for (size_t j = 0; j < i; ++j) {
            if (level.models[j].name == model.name)
                error(model.line, entry, "declared twice, first on line " + std::to_string(level.models[j].line) +
                                             "; keep one");
        }
        const bool known = std::any_of(level.materials.begin(), level.materials.end(),
                                       [&](const MaterialEntry& material) { return material.name == model.material; });
        if (!known)
            error(model.line, entry, "unknown material \"" + model.material +
                                         "\"; declare it with material { \"" + model.material + "\", ... } first");
    }
    bool walls = false;
    bool floors = false;
    bool ceilings = false;
    for (const TileEntry& tile : level.tiles) {
        for (Piece piece : tile.pieces) {
            floors = floors || piece == Piece::floor;
            ceilings = ceilings || piece == Piece::ceiling;
            walls = walls || (piece != Piece::floor && piece != Piece::ceiling);
        }
    }
    const std::pair<bool, std::pair<const char*, const std::string*>> pieces[] = {
        {walls, {"wall", &level.pieceModels.wall}},
        {walls, {"pillar", &level.pieceModels.pillar}},
        {floors, {"floor", &level.pieceModels.floor}},
        {ceilings, {"ceiling", &level.pieceModels.ceiling}},
    };
    for (const auto& [used, piece] : pieces) {
        if (used && !hasModel(*piece.second))
            error(0, std::string("pieces"), std::string("the ") + piece.first + " model \"" + *piece.second +
                                                "\" is unknown; declare it with model { \"" + *piece.second +
                                                "\", ... } or name one of: " + modelNames());
    }
}

void Checker::checkPlaced()
{
    for (const PropEntry& prop : level.props) {
        const std::string entry = "prop \"" + prop.model + "\" on " + LevelCheck::cellText(prop.cell);
        if (!hasModel(prop.model))
            error(prop.line, entry, "unknown model \"" + prop.model + "\"; declare it with model { \"" + prop.model +
                                        "\", ... } or use one of: " + modelNames());
        if (tileAt(prop.cell) == nullptr)
            error(prop.line, entry, "no tile there; put the prop on a tile of the map");
    }
    for (size_t i = 0; i < level.torches.size(); ++i) {
        const TorchEntry& torch = level.torches[i];
        if (tileAt(torch.cell) == nullptr)
            error(torch.line, "torch " + std::to_string(i + 1),
                  "at " + LevelCheck::cellText(torch.cell) + ", where no tile is; hang it inside a tile of the map");
    }
    if (level.fireball.present && level.fireball.corners.size() != 4)
        error(level.fireball.line, "fireball", "its rectangle needs four corners; give them in the order it goes");
    if (level.fireball.present) {
        for (size_t i = 0; i < level.fireball.corners.size(); ++i) {
            const Cell cell = LevelCheck::cellOf(level.fireball.corners[i].position);
            if (tileAt(cell) == nullptr)
                error(level.fireball.line, "fireball corner " + std::to_string(i + 1),
                      "at " + LevelCheck::cellText(cell) +
                          ", where no tile is; keep its rectangle over tiles of the map");
        }
    }
    for (const MessageEntry& message : level.messages) {
        if (tileAt(message.cell) == nullptr)
            error(message.line, "message on " + LevelCheck::cellText(message.cell),
                  "no tile there; put it on a tile of the map");
    }
}

void Checker::checkLights()
{
    const size_t count = level.torches.size() + 1 + (level.fireball.present ? 1 : 0);
    if (count > LevelCheck::lights) {
        const int32_t line = level.torches.size() > LevelCheck::lights - 1 ? level.torches[LevelCheck::lights - 1].line
                                                                           : level.fireball.line;
        error(line, "lights", std::to_string(count) + " lights with the spell light, more than the " +
                                  std::to_string(LevelCheck::lights) + " the renderer takes; remove a torch");
    }
}

void Checker::checkStart()
{
    if (!level.start.present)
        error(0, "start", "no start tile; add start { column, row }");
    else if (tileAt(level.start.cell) == nullptr)
        error(level.start.line, "start",
              "no tile at " + LevelCheck::cellText(level.start.cell) + "; start on a tile of the map");
}

} // namespace

std::string LevelCheck::cellText(const Cell& cell)
{
    return "(" + std::to_string(cell.column) + ", " + std::to_string(cell.row) + ")";
}

std::string LevelCheck::where(const std::string& file, int32_t line)
{
    return line > 0 ? file + ":" + std::to_string(line) : file;
}

std::string LevelCheck::warning(const std::string& file, int32_t line, const std::string& entry,
                                const std::string& what)
{
    return oneLine(where(file, line) + ": warning: " + entry + ": " + what);
}

std::string LevelCheck::oneLine(const std::string& text)
{
    std::string line;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\n') {
            line += "\\n";
        } else if (byte < 0x20 || byte == 0x7f) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            line += escape;
        } else {
            line += c;
        }
    }
    return line;
}

Cell LevelCheck::cellOf(const glm::vec3& point)
{
    const int32_t spacing = static_cast<int32_t>(cellSpacing);
    return {static_cast<int32_t>(std::lround(point.x)) / spacing, static_cast<int32_t>(std::lround(point.z)) / spacing};
}

void LevelCheck::check(const LevelDescription& level, std::vector<std::string>& errors,
                       std::vector<std::string>& warnings, WalkWarnings walkWarnings)
{
    Checker checker(level, errors);
    checker.checkTiles();
    checker.checkNames();
    checker.checkPlaced();
    checker.checkLights();
    checker.checkStart();
    walkWarnings(level, warnings);
}

} // namespace level
