// Each rule a level must keep to be built and drawn; the walk's warnings, handed in, follow the mistakes.
#include "level/LevelCheck.h"

#include "base/PrintableText.h"
#include "base/RunTreePath.h"
#include "level/MistakeLines.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace level {

namespace {

// The side of a tile along X and Z in world units. cellOf converts it to a whole number before
// dividing, so a fractional spacing would lose its fraction there.
constexpr float cellSpacing = 3.0f;

// A floor or ceiling counts once, a wall piece twice because it brings its pillar. A tile with
// floor, ceiling and four walls gives 1 + 1 + 4 * 2 = 10, exactly LevelCheck::tileInstances.
int32_t instancesOf(const TileEntry& tile)
{
    int32_t count = 0;
    for (Piece piece : tile.pieces)
        count += piece == Piece::floor || piece == Piece::ceiling ? 1 : 2;
    return count;
}

// How often each key comes and the line it first comes on, so that a key that comes again is one mistake, told where
// it comes the second time, however often it comes.
template <typename Key>
class Repeats {
public:
    // Every key must be added before the first call of again, which hands out the final total. The
    // line is kept only on the first add, so later ones leave firstLine as it was.
    void add(const Key& key, int32_t line)
    {
        Seen& seen = keys[key];
        if (seen.times++ == 0)
            seen.firstLine = line;
    }
    bool has(const Key& key) const { return keys.count(key) > 0; }
    // Called for the keys again, in the same order: how often the key comes in all at its second coming, else 0.
    size_t again(const Key& key)
    {
        Seen& seen = keys[key];
        // For a key added three times the visits return 0, 3 and 0; a key added once returns 0 on
        // its only visit. The visits are never reset, so a second pass over the same list would
        // not report the repeats again.
        return ++seen.visits == 2 ? seen.times : 0;
    }
    // Only for keys that were added: at throws std::out_of_range for one that is missing.
    int32_t firstLine(const Key& key) const { return keys.at(key).firstLine; }

private:
    struct Seen {
        size_t times = 0;
        size_t visits = 0;
        int32_t firstLine = 0;
    };
    std::map<Key, Seen> keys;
};

std::string declaredAgain(size_t times, int32_t firstLine)
{
    return "declared " + (times == 2 ? std::string("twice") : std::to_string(times) + " times") +
           ", first on line " + std::to_string(firstLine) + "; keep one";
}

// Runs the rules over one description. The constructor indexes tiles and models first, so the
// checks can look up a cell or a model name without searching the lists, in whatever order they
// run. Each check passes its mistakes through error, and finish is called once after the last of
// them. The checker keeps references to the description and to the caller's lines, so both must
// outlive it.
class Checker {
public:
    Checker(const LevelDescription& checked, std::vector<std::string>& errorLines)
        : level(checked), errors(errorLines, checked.file)
    {
        for (size_t i = 0; i < level.tiles.size(); ++i) {
            // emplace leaves an existing entry alone, so of two tiles on one cell the first stays
            // the one tileAt finds.
            cells.emplace(std::make_pair(level.tiles[i].cell.column, level.tiles[i].cell.row), i);
            repeatedCells.add({level.tiles[i].cell.column, level.tiles[i].cell.row}, level.tiles[i].line);
        }
        for (const ModelEntry& model : level.models)
            models.insert(model.name);
        for (const ModelEntry& model : level.models)
            modelNames += (modelNames.empty() ? "" : ", ") + model.name;
        if (modelNames.empty())
            modelNames = "(none declared)";
    }

    void checkTiles();
    void checkNames();
    void checkPaths();
    void checkPlaced();
    void checkLights();
    void checkStart();
    void finish() { errors.finish(); }

private:
    std::string where(int32_t line) const { return LevelCheck::where(level.file, line); }
    // A line of 0 names the file alone, for mistakes that belong to no single entry. Once errors
    // is full the text is not put together, but add is still called, so errors is told of every
    // mistake.
    void error(int32_t line, const std::string& entry, const std::string& what)
    {
        errors.add(errors.full() ? std::string() : LevelCheck::oneLine(where(line) + ": " + entry + ": " + what));
    }
    // Gives null where no tile is. The pointer goes into level.tiles, so it holds only while the
    // description is unchanged. Cells outside the grid are indexed too, so a prop on such a tile
    // does not add a second mistake.
    const TileEntry* tileAt(const Cell& cell) const
    {
        const auto found = cells.find({cell.column, cell.row});
        return found == cells.end() ? nullptr : &level.tiles[found->second];
    }
    bool hasModel(const std::string& name) const { return models.count(name) > 0; }

    const LevelDescription& level;
    MistakeLines errors;
    // The first tile on each cell.
    std::map<std::pair<int32_t, int32_t>, size_t> cells;
    Repeats<std::pair<int32_t, int32_t>> repeatedCells;
    std::set<std::string> models;
    // As the lines of an unknown model list them, made once.
    std::string modelNames;
};

void Checker::checkTiles()
{
    // Starts with one mesh for each prop; the loop adds the instances of each tile.
    size_t meshes = level.props.size();
    for (const TileEntry& tile : level.tiles) {
        const std::string entry = "tile " + LevelCheck::cellText(tile.cell);
        if (tile.cell.column < 0 || tile.cell.row < 0 || tile.cell.column >= LevelCheck::gridSize ||
            tile.cell.row >= LevelCheck::gridSize)
            error(tile.line, entry, "outside the grid; columns and rows go from 0 to " +
                                        std::to_string(LevelCheck::gridSize - 1));
        const std::pair<int32_t, int32_t> cell = {tile.cell.column, tile.cell.row};
        // The tiles are visited in the order the constructor added them, so the mistake falls on
        // the second tile of a cell. With three tiles on one cell, the second reports all three
        // and the third stays silent.
        const size_t times = repeatedCells.again(cell);
        const std::string firstLine = std::to_string(repeatedCells.firstLine(cell));
        if (times == 2)
            error(tile.line, entry, "two tiles on one cell, the other from line " + firstLine + "; keep one of them");
        else if (times > 2)
            error(tile.line, entry, std::to_string(times) + " tiles on one cell, the first from line " + firstLine +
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

// Checks that names are declared once and that each name used has a declaration: models against
// materials, then the tile pieces against models.
void Checker::checkNames()
{
    Repeats<std::string> materials;
    for (const MaterialEntry& material : level.materials)
        materials.add(material.name, material.line);
    for (const MaterialEntry& material : level.materials) {
        if (const size_t times = materials.again(material.name))
            error(material.line, "material \"" + material.name + "\"",
                  declaredAgain(times, materials.firstLine(material.name)));
    }
    Repeats<std::string> declared;
    for (const ModelEntry& model : level.models)
        declared.add(model.name, model.line);
    for (const ModelEntry& model : level.models) {
        const std::string entry = "model \"" + model.name + "\"";
        if (const size_t times = declared.again(model.name))
            error(model.line, entry, declaredAgain(times, declared.firstLine(model.name)));
        // All materials were added above, so it does not matter whether the material's line comes
        // before or after the model's.
        if (!materials.has(model.material))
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
            // Whatever is neither floor nor ceiling counts as a wall, so a new kind of Piece would
            // need its own case here and in instancesOf.
            walls = walls || (piece != Piece::floor && piece != Piece::ceiling);
        }
    }
    // The wall flag stands twice because every wall piece also needs the pillar model. A model is
    // asked for only if some tile uses its piece: a level without ceilings may leave the ceiling
    // model undeclared.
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
                                                "\", ... } or name one of: " + modelNames);
    }
}

void Checker::checkPaths()
{
    const auto checkPath = [this](int32_t line, const std::string& entry, const char* what, const std::string& path,
                                  const char* example) {
        // An empty refusal means the path is accepted; otherwise its words become the middle of
        // the mistake's line.
        const std::string refusal = RunTreePath::refusal(path);
        if (!refusal.empty())
            error(line, entry, std::string(what) + " \"" + path + "\" " + refusal +
                                   "; give a path inside the run tree, such as " + example);
    };
    const char texture[] = "assets/texture/gold_diffuse.png";
    for (const MaterialEntry& material : level.materials) {
        const std::string entry = "material \"" + material.name + "\"";
        checkPath(material.line, entry, "diffuse", material.diffuse, texture);
        checkPath(material.line, entry, "normal", material.normal, texture);
        checkPath(material.line, entry, "specular", material.specular, texture);
    }
    for (const ModelEntry& model : level.models)
        checkPath(model.line, "model \"" + model.name + "\"", "path", model.path, "assets/model/gold.model");
}

void Checker::checkPlaced()
{
    for (const PropEntry& prop : level.props) {
        const std::string entry = "prop \"" + prop.model + "\" on " + LevelCheck::cellText(prop.cell);
        // The line lists every model, so it is only made when it is shown.
        if (!hasModel(prop.model))
            error(prop.line, entry, errors.full() ? std::string()
                                                  : "unknown model \"" + prop.model + "\"; declare it with model { \"" +
                                                        prop.model + "\", ... } or use one of: " + modelNames);
        // Tested apart from the model, so a prop with an unknown model on an empty cell gets both
        // lines.
        if (tileAt(prop.cell) == nullptr)
            error(prop.line, entry, "no tile there; put the prop on a tile of the map");
    }
    // Torches have no name, so the line gives their place in the list, counted from 1. The cell
    // stated for the torch is what is looked up, not its position.
    for (size_t i = 0; i < level.torches.size(); ++i) {
        const TorchEntry& torch = level.torches[i];
        if (tileAt(torch.cell) == nullptr)
            error(torch.line, "torch " + std::to_string(i + 1),
                  "at " + LevelCheck::cellText(torch.cell) + ", where no tile is; hang it inside a tile of the map");
    }
    if (level.fireball.present && level.fireball.corners.size() != 4)
        error(level.fireball.line, "fireball", "its rectangle needs four corners; give them in the order it goes");
    if (level.fireball.present) {
        // Runs even when the number of corners is wrong, so one check shows both kinds of mistake.
        // Only the corners are looked up, not the cells the fireball crosses between them.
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
    // The 1 is the spell light, which every level has. Three torches without a fireball, or two
    // with one, fill the four places.
    const size_t count = level.torches.size() + 1 + (level.fireball.present ? 1 : 0);
    if (count > LevelCheck::lights) {
        // Points at the entry that goes over the limit. With four torches it is the fourth, at
        // index 3, since the spell light takes a place. With three or fewer, only the fireball can
        // have made the count too large, so its line is given.
        const int32_t line = level.torches.size() > LevelCheck::lights - 1 ? level.torches[LevelCheck::lights - 1].line
                                                                           : level.fireball.line;
        error(line, "lights", std::to_string(count) + " lights with the spell light, more than the " +
                                  std::to_string(LevelCheck::lights) + " the renderer takes; remove a torch");
    }
}

void Checker::checkStart()
{
    // A missing start has no line to point at, so the mistake names the file alone.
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

// Gives a line such as "crypt.lua:12: warning: tile (2, 5): ...", with the line number left out
// when line is 0.
std::string LevelCheck::warning(const std::string& file, int32_t line, const std::string& entry,
                                const std::string& what)
{
    return oneLine(where(file, line) + ": warning: " + entry + ": " + what);
}

std::string LevelCheck::oneLine(const std::string& text)
{
    return printableText(text);
}

Cell LevelCheck::cellOf(const glm::vec3& point)
{
    const int32_t spacing = static_cast<int32_t>(cellSpacing);
    // Rounds to a whole unit first, then divides as integers: an x of 5.4 becomes 5 and column 1,
    // while 5.5 becomes 6 and column 2. So column 1 reaches from 2.5 up to 5.5. The division drops
    // the fraction toward zero, so an x of -2 also gives column 0.
    return {static_cast<int32_t>(std::lround(point.x)) / spacing, static_cast<int32_t>(std::lround(point.z)) / spacing};
}

// Mistakes are appended in the order of the calls below. walkWarnings is called without a test for
// null, so a function must be given.
void LevelCheck::check(const LevelDescription& level, std::vector<std::string>& errors,
                       std::vector<std::string>& warnings, WalkWarnings walkWarnings)
{
    Checker checker(level, errors);
    checker.checkTiles();
    checker.checkNames();
    checker.checkPaths();
    checker.checkPlaced();
    checker.checkLights();
    checker.checkStart();
    checker.finish();
    // Called even when mistakes were found, so the walk must cope with a level that has no start,
    // or a start without a tile.
    walkWarnings(level, warnings);
}

} // namespace level
