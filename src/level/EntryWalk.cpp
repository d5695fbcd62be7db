// The entry readers, one for each function a level calls, and the settling of the tiles they leave.
#include "level/EntryWalk.h"

#include "level/Command.h"
#include "level/LevelCheck.h"
#include "level/LevelLimits.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <lua.hpp>
#include <map>
#include <utility>

namespace level {

namespace {

// Turns the list of entries that a level's script left on the Lua stack into a LevelDescription.
// walk hands each entry to the reader for its kind, and readers of larger entries, such as props
// and routes, build a local record that is stored only once its checks pass. Mistakes become lines
// through fail. Tiles take a longer path: the map and the tile entries gather in pending, because
// walls depend on neighbours, and settleTiles makes the final list after the last entry. Readers
// may return with values still on the stack, as walk resets it after each entry.
struct NamedBlocking {
    const char* name;
    Blocks blocks;
};

// The words that a prop's "blocks" field accepts. The error text in readProp lists them by hand,
// so a new word has to be added there too.
const NamedBlocking blockingNames[] = {
    {"+x", Blocks::sidePlusX}, {"-x", Blocks::sideMinusX}, {"+z", Blocks::sidePlusZ},
    {"-z", Blocks::sideMinusZ}, {"tile", Blocks::tile},
};

struct NamedPiece {
    const char* name;
    Piece piece;
};

// Serves both fields of a tile: "pieces" accepts each of these names, while "walls" uses only the
// four sides and skips floor and ceiling. The error text in readTile repeats the names.
const NamedPiece pieceNames[] = {
    {"floor", Piece::floor}, {"ceiling", Piece::ceiling}, {"+x", Piece::wallPlusX},
    {"-x", Piece::wallMinusX}, {"+z", Piece::wallPlusZ}, {"-z", Piece::wallMinusZ},
};

struct NamedCorrection {
    const char* name;
    Correction correction;
};

// The names for a prop's "correction" field, repeated by hand in the error text of readProp.
const NamedCorrection correctionNames[] = {
    {"portcullis", Correction::portcullis}, {"torch_holder", Correction::torchHolder},
    {"torch", Correction::torch}, {"standing", Correction::standing},
};

// What a level's name is made of, so that a recording can keep it as one word.
bool nameCharacter(char c)
{
    // Plain ASCII ranges keep the answer the same in every locale, and a byte of a UTF-8 letter
    // outside ASCII is refused.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// A level without a level entry is named by its file: the name up to its first dot, each character no name may hold
// written as _, and "level" for a file whose name starts with its dot.
std::string nameOfFile(const std::string& file)
{
    // The directory is cut off first, so that a dot in it cannot end the name: "levels.d/my
    // crypt.v2.lua" becomes "my crypt.v2.lua", then "my crypt", then "my_crypt".
    const size_t slash = file.find_last_of('/');
    std::string stem = file.substr(slash == std::string::npos ? 0 : slash + 1);
    stem = stem.substr(0, stem.find('.'));
    std::replace_if(stem.begin(), stem.end(), [](char c) { return !nameCharacter(c); }, '_');
    return stem.empty() ? "level" : stem;
}

} // namespace

// The position in this table is also the index into kindCounts, so the two must stay the same
// length. The third text is put into the sentence that reports too many. Kinds that are not listed
// have no limit here.
const EntryWalk::KindLimit EntryWalk::kindLimits[] = {
    {"tile", LevelLimits::tiles, "tile entries"},
    {"material", LevelLimits::materials, "materials"},
    {"model", LevelLimits::models, "models"},
    {"prop", LevelLimits::props, "props"},
    {"torch", LevelLimits::torches, "torches"},
    {"message", LevelLimits::messages, "messages"},
};

EntryWalk::EntryWalk(lua_State* luaState, std::string fileName, LevelDescription& level,
                     std::vector<std::string>& lines)
    : LuaFields(luaState, std::move(fileName), lines), description(level)
{
}

// Expects the table of entries on top of the stack. Each entry is itself a table holding the kind,
// the line it was written on and the value, in that order; the kind has to be a string, as a null
// from lua_tostring cannot become a std::string.
void EntryWalk::walk()
{
    const int entries = lua_gettop(state);
    const int count = static_cast<int>(lua_objlen(state, entries));
    for (int i = 1; i <= count && !spent(); ++i) {
        item(entries, i);
        const int entry = lua_gettop(state);
        item(entry, 1);
        const std::string kind = lua_tostring(state, -1);
        item(entry, 2);
        const int line = static_cast<int>(lua_tonumber(state, -1));
        item(entry, 3);
        // The value was pushed last, so the top of the stack is its index. Being counted from the
        // bottom, that index stays right while the reader pushes more values.
        if (roomFor(kind, line))
            readEntry(kind, lua_gettop(state), line);
        // Drops the entry, its three items and whatever the reader left behind, so the stack does
        // not grow with the number of entries.
        lua_settop(state, entry - 1);
    }
    // Has to wait for the last entry, since a later tile can still take away a wall of an earlier
    // one.
    settleTiles();
    // A name from a level entry wins wherever that entry stands in the file, because the file's
    // name is tried only now.
    if (description.name.empty())
        description.name = nameOfFile(fileName());
    finish();
}

// Counts the entry and says whether it may be read. With a limit of 3, the first three pass, the
// fourth is refused with a line, and the fifth and later are refused silently, so a runaway loop
// in a script gives one error rather than thousands. Entries count even when their reader refuses
// them.
bool EntryWalk::roomFor(const std::string& kind, int line)
{
    for (size_t k = 0; k < std::size(kindLimits); ++k) {
        if (kind != kindLimits[k].kind)
            continue;
        if (++kindCounts[k] <= kindLimits[k].most)
            return true;
        if (kindCounts[k] == kindLimits[k].most + 1)
            fail(line, kind, std::string("more ") + kindLimits[k].what + " than the " +
                                 std::to_string(kindLimits[k].most) +
                                 " a level may hold; this one and those after it are not read");
        return false;
    }
    return true;
}

// Picks the reader by name. The last branch takes whatever no earlier one named, so a new kind
// needs its own branch before it, or it would be read as a glitter point.
void EntryWalk::readEntry(const std::string& kind, int value, int line)
{
    if (kind == "level")
        readLevel(value, line);
    else if (kind == "material")
        readMaterial(value, line);
    else if (kind == "model")
        readModel(value, line);
    else if (kind == "pieces")
        readPieces(value, line);
    else if (kind == "map")
        readMap(value, line);
    else if (kind == "tile")
        readTile(value, line);
    else if (kind == "prop")
        readProp(value, line);
    else if (kind == "torch")
        readTorch(value, line);
    else if (kind == "fireball")
        readFireball(value, line);
    else if (kind == "message")
        readMessage(value, line);
    else if (kind == "start")
        readStart(value, line);
    else if (kind == "route")
        readRoute(value, line);
    else
        readGlitter(value, line);
}

void EntryWalk::readLevel(int value, int line)
{
    // Asks for the exact type because Lua's own string test also accepts numbers, which would let
    // level 5 through as a name.
    if (lua_type(state, value) != LUA_TSTRING) {
        fail(line, "level", std::string("the name is a ") + typeAt(value) + "; write it as level \"crypt\"");
        return;
    }
    if (nameGiven) {
        fail(line, "level", "the level is named twice; keep one level line");
        return;
    }
    // Set before the name is checked, so that a second level line is reported even when the first
    // one was refused.
    nameGiven = true;
    // A name ends at its first zero byte, as it always did.
    if (!takeText(lua_objlen(state, value), line, "level"))
        return;
    description.name = lua_tostring(state, value);
    // The test for an empty name is needed apart, as all_of is true for a string without
    // characters.
    const bool plain = !description.name.empty() &&
                       std::all_of(description.name.begin(), description.name.end(), nameCharacter);
    if (!plain)
        fail(line, "level", "the name \"" + description.name +
                                "\" holds other characters than letters, digits, - and _; choose one that does not");
}

// Reads a material whose three texture fields are all required. The conditions stop at the first
// field that is refused, and the material is added only when none was.
void EntryWalk::readMaterial(int value, int line)
{
    const std::string entry = "material";
    if (!isTable(value, line, entry, "material { \"stone\", diffuse = ..., normal = ..., specular = ... }"))
        return;
    MaterialEntry material;
    material.line = line;
    if (!firstName(value, "material's", material.name, line, entry))
        return;
    const std::string named = "material \"" + material.name + "\"";
    if (textField(value, "diffuse", material.diffuse, true, line, named) &&
        textField(value, "normal", material.normal, true, line, named) &&
        textField(value, "specular", material.specular, true, line, named))
        description.materials.push_back(std::move(material));
}

// Reads a model and keeps the models' stages in rising order. A refused model is not added, so the
// next one is compared with the last model that was accepted.
void EntryWalk::readModel(int value, int line)
{
    const std::string entry = "model";
    if (!isTable(value, line, entry, "model { \"crate\", path = ..., material = ... }"))
        return;
    ModelEntry model;
    model.line = line;
    // A model without a stage joins that of the model before it, and the first one starts at 1.
    // Stages written as 1, 3, none give 1, 3, 3.
    model.stage = description.models.empty() ? 1 : description.models.back().stage;
    if (!firstName(value, "model's", model.name, line, entry))
        return;
    const std::string named = "model \"" + model.name + "\"";
    // The defaults go in before the optional fields are read, so that a given field replaces them:
    // without "mesh", the mesh has the model's own name.
    model.mesh = model.name;
    model.failure = "Could not read " + model.name + " model";
    float stage = static_cast<float>(model.stage);
    if (!textField(value, "path", model.path, true, line, named) ||
        !textField(value, "material", model.material, true, line, named) ||
        !textField(value, "mesh", model.mesh, false, line, named) ||
        !textField(value, "failure", model.failure, false, line, named) ||
        !numberField(value, "stage", stage, false, line, named))
        return;
    // After a model of stage 3, a stage of 2 or 3.5 is refused, while 3 and 4 pass. The comparison
    // is made on the float, before the conversion to a whole number could hide a fraction.
    if (stage < static_cast<float>(model.stage) || stage != std::floor(stage)) {
        fail(line, named, "the stage is no whole number or comes before the previous model's; stages only go up");
        return;
    }
    model.stage = static_cast<int32_t>(stage);
    description.models.push_back(std::move(model));
}

// Names the models used for walls, floors, ceilings and pillars. The fields go straight into the
// description and their results are ignored, so a mistake in one does not keep the others from
// being read.
void EntryWalk::readPieces(int value, int line)
{
    const std::string entry = "pieces";
    if (!isTable(value, line, entry, "pieces { wall = \"wall\", floor = \"floor\", ... }"))
        return;
    PieceModels& models = description.pieceModels;
    textField(value, "wall", models.wall, false, line, entry);
    textField(value, "floor", models.floor, false, line, entry);
    textField(value, "ceiling", models.ceiling, false, line, entry);
    textField(value, "pillar", models.pillar, false, line, entry);
}

// Walks the map's text with a cell as its cursor: a line end moves to column 0 of the next row,
// any other accepted character moves one column on. Each '.' adds a pending tile. The first
// mistake ends the reading, but tiles found before it stay pending.
void EntryWalk::readMap(int value, int line)
{
    if (lua_type(state, value) != LUA_TSTRING) {
        fail(line, "map",
             std::string("takes a string, not a ") + typeAt(value) + "; write it as map [[ rows of . and # ]]");
        return;
    }
    if (mapLine != 0) {
        fail(line, "map", "a second map; a level has one, with every row in it");
        return;
    }
    // Doubles as the mark that a map was seen, which works as long as lines are counted from 1. It
    // is set before the text is read, so a faulty map still counts as the level's one map.
    mapLine = line;
    size_t length = 0;
    // The length is asked for because the text may hold a zero byte, which then meets the test for
    // unknown characters rather than ending the map early.
    const char* text = lua_tolstring(state, value, &length);
    Cell cell;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++cell.row;
            cell.column = 0;
            continue;
        }
        // Only tiles have to lie inside the grid; spaces and '#' may run past its edge, so
        // trailing blanks do no harm.
        if (c == '.' && (cell.column >= LevelCheck::gridSize || cell.row >= LevelCheck::gridSize)) {
            fail(line, "map", "a tile at " + LevelCheck::cellText(cell) + ", outside the grid; columns and rows go "
                                  "from 0 to " + std::to_string(LevelCheck::gridSize - 1));
            return;
        }
        if (c == '.') {
            PendingTile tile;
            tile.entry.cell = cell;
            tile.entry.line = line;
            tile.fromMap = true;
            // The tile is remembered by its index, not its address, because pending may move its
            // elements as it grows. The index is the size before the push on the next line.
            mapTiles.emplace(std::make_pair(cell.column, cell.row), pending.size());
            pending.push_back(std::move(tile));
        } else if (c != ' ' && c != '#' && c != '\r') {
            fail(line, "map", "row " + std::to_string(cell.row) + " holds '" + std::string(1, c) +
                                  "'; a map cell is '.' for a tile, or ' ' or '#' for rock");
            return;
        }
        // A carriage return moves the column too, which has no effect at the end of a line, as the
        // line feed after it sets the column back to 0.
        ++cell.column;
    }
}

// Reads one tile in three steps: the list of pieces, the choices for single walls, and then the
// merge with a map tile on the same cell. A mistake in any step returns before the merge, so the
// map's tile stays as it was.
void EntryWalk::readTile(int value, int line)
{
    const std::string entry = "tile";
    if (!isTable(value, line, entry, "tile { column, row, pieces = { \"floor\", ... } }"))
        return;
    Cell cell;
    if (!cellAt(value, 1, cell, line, entry))
        return;
    const std::string named = "tile " + LevelCheck::cellText(cell);
    PendingTile tile;
    tile.entry.cell = cell;
    tile.entry.line = line;
    tile.fromEntry = true;
    if (!flagField(value, "nextRow", tile.entry.linksNextRow, line, named))
        return;

    field(value, "pieces");
    const int pieces = lua_gettop(state);
    if (lua_type(state, pieces) == LUA_TTABLE) {
        // Set for an empty list as well: pieces = {} means a tile that draws nothing, whereas a
        // missing list lets settleTiles choose the pieces.
        tile.entry.piecesStated = true;
        const size_t count = lua_objlen(state, pieces);
        // Each piece is at least one instance, so a longer list is never drawn.
        if (count > static_cast<size_t>(LevelCheck::tileInstances)) {
            fail(line, named, std::to_string(count) + " pieces, more than the " +
                                  std::to_string(LevelCheck::tileInstances) +
                                  " instances a tile holds; list each piece once");
            lua_settop(state, pieces - 1);
            return;
        }
        for (int i = 1; i <= static_cast<int>(count); ++i) {
            item(pieces, i);
            // Anything but a string becomes the empty name, which matches no piece and so ends in
            // the error below.
            const char* name = lua_type(state, -1) == LUA_TSTRING ? lua_tostring(state, -1) : "";
            const auto known = std::find_if(std::begin(pieceNames), std::end(pieceNames),
                                            [name](const NamedPiece& piece) {
                                                return std::strcmp(name, piece.name) == 0;
                                            });
            // Popped only after the search, since Lua vouches for the characters behind name only
            // while the string is on the stack.
            lua_pop(state, 1);
            if (known == std::end(pieceNames)) {
                fail(line, named, "piece " + std::to_string(i) + " is no piece; the pieces are \"floor\", " +
                                      "\"ceiling\", \"+x\", \"-x\", \"+z\" and \"-z\"");
                lua_settop(state, pieces - 1);
                return;
            }
            tile.entry.pieces.push_back(known->piece);
        }
    } else if (!lua_isnil(state, pieces)) {
        fail(line, named,
             "pieces is a " + std::string(typeAt(pieces)) + "; give it as a list such as { \"floor\", \"ceiling\" }");
        lua_settop(state, pieces - 1);
        return;
    }
    lua_settop(state, pieces - 1);

    field(value, "walls");
    const int walls = lua_gettop(state);
    if (lua_type(state, walls) == LUA_TTABLE) {
        // Each side is looked up by its name in the level's table. Only a boolean counts as a
        // choice; a side left out stays undecided, and settleTiles goes by the neighbour there.
        for (const NamedPiece& side : pieceNames) {
            if (side.piece == Piece::floor || side.piece == Piece::ceiling)
                continue;
            field(walls, side.name);
            if (lua_isboolean(state, -1))
                tile.walls.push_back({side.piece, lua_toboolean(state, -1) != 0});
            lua_pop(state, 1);
        }
    } else if (!lua_isnil(state, walls)) {
        fail(line, named, "walls is a " + std::string(typeAt(walls)) + "; give it as { [\"+x\"] = false, ... }");
        lua_settop(state, walls - 1);
        return;
    }
    lua_settop(state, walls - 1);

    // The first tile entry on a cell of the map changes that tile; any other adds one.
    const auto onMap = mapTiles.find({cell.column, cell.row});
    // With a '.' at column 2, row 1, the first tile entry for that cell rewrites the map's tile,
    // and a second entry for it is added as a tile of its own. The fromEntry flag tells the two
    // cases apart.
    if (onMap != mapTiles.end() && !pending[onMap->second].fromEntry) {
        PendingTile& other = pending[onMap->second];
        // The cell and fromMap stay as they were, while the line becomes the entry's, so that
        // later messages point at the entry rather than the map.
        other.fromEntry = true;
        other.entry.line = line;
        other.entry.pieces = tile.entry.pieces;
        other.entry.piecesStated = tile.entry.piecesStated;
        other.entry.linksNextRow = tile.entry.linksNextRow;
        other.walls = tile.walls;
        return;
    }
    pending.push_back(std::move(tile));
}

// Reads a prop: the model's name is item 1, so the cell begins at item 2. The optional words for
// correction and blocks are looked up in the tables above, and a prop that omits them keeps the
// defaults of PropEntry.
void EntryWalk::readProp(int value, int line)
{
    const std::string entry = "prop";
    if (!isTable(value, line, entry, "prop { \"crate\", column, row, at = { x, y, z } }"))
        return;
    PropEntry prop;
    prop.line = line;
    if (!firstName(value, "model's", prop.model, line, entry))
        return;
    const std::string named = "prop \"" + prop.model + "\"";
    if (!cellAt(value, 2, prop.cell, line, named) || !pointField(value, "at", prop.point, false, line, named) ||
        !numberField(value, "scale", prop.scale, false, line, named) ||
        !numberField(value, "degrees", prop.correctionDegrees, false, line, named))
        return;
    std::string correction;
    if (!textField(value, "correction", correction, false, line, named))
        return;
    if (!correction.empty()) {
        // An unknown word is an error rather than a silent default, so a misspelt correction
        // cannot go unnoticed.
        const auto known = std::find_if(std::begin(correctionNames), std::end(correctionNames),
                                        [&](const NamedCorrection& c) { return correction == c.name; });
        if (known == std::end(correctionNames)) {
            fail(line, named, "no correction is called \"" + correction +
                                  "\"; the corrections are portcullis, torch_holder, torch and standing");
            return;
        }
        prop.correction = known->correction;
    }
    std::string blocks;
    if (!textField(value, "blocks", blocks, false, line, named))
        return;
    if (!blocks.empty()) {
        const auto known = std::find_if(std::begin(blockingNames), std::end(blockingNames),
                                        [&](const NamedBlocking& b) { return blocks == b.name; });
        if (known == std::end(blockingNames)) {
            fail(line, named, "cannot block \"" + blocks + "\"; a prop blocks a side, +x, -x, +z or -z, or its tile");
            return;
        }
        prop.blocks = known->blocks;
    }
    field(value, "rotate");
    const int rotations = lua_gettop(state);
    if (lua_type(state, rotations) == LUA_TTABLE) {
        const size_t count = lua_objlen(state, rotations);
        // Tested before the loop, so that an overlong list is refused without storing any of its
        // turns.
        if (count > LevelLimits::rotations) {
            fail(line, named, std::to_string(count) + " turns, more than the " +
                                  std::to_string(LevelLimits::rotations) + " a prop may take; give fewer");
            lua_settop(state, rotations - 1);
            return;
        }
        for (int i = 1; i <= static_cast<int>(count); ++i) {
            item(rotations, i);
            const int turn = lua_gettop(state);
            Rotation rotation;
            bool ok = lua_type(state, turn) == LUA_TTABLE;
            if (ok) {
                // Pushing the degrees and then the axis leaves them at -2 and -1, which the checks
                // below count on.
                item(turn, 1);
                item(turn, 2);
                size_t length = 0;
                const char* axis = lua_type(state, -1) == LUA_TSTRING ? lua_tolstring(state, -1, &length) : "";
                // The axis must be one byte long. Any other length gives the zero character, which
                // is none of the three letters, so "xy" is refused rather than read as x.
                const char letter = length == 1 ? axis[0] : '\0';
                // The type is asked for exactly, so "90" in quotes is no angle, and an infinite or
                // undefined number is refused as well.
                ok = lua_type(state, -2) == LUA_TNUMBER && std::isfinite(lua_tonumber(state, -2)) &&
                     (letter == 'x' || letter == 'y' || letter == 'z');
                if (ok) {
                    rotation.degrees = static_cast<float>(lua_tonumber(state, -2));
                    // The letter becomes a unit vector: { 90, "y" } gives 90 degrees about (0, 1,
                    // 0).
                    rotation.axis = glm::vec3(letter == 'x' ? 1.0f : 0.0f, letter == 'y' ? 1.0f : 0.0f,
                                              letter == 'z' ? 1.0f : 0.0f);
                }
            }
            // Drops the turn and its two items on both outcomes; axis must not be used after this,
            // though letter is a copy and would be.
            lua_settop(state, turn - 1);
            if (!ok) {
                fail(line, named, "rotation " + std::to_string(i) + " is no turn; give each as { degrees, \"x\" }");
                lua_settop(state, rotations - 1);
                return;
            }
            // Kept in the order written, which matters because turns about different axes give
            // another result when swapped.
            prop.rotations.push_back(rotation);
        }
    }
    lua_settop(state, rotations - 1);
    description.props.push_back(std::move(prop));
}

// Reads a torch. Torches have no name, so messages call them by number: one more than those
// already accepted.
void EntryWalk::readTorch(int value, int line)
{
    const std::string entry = "torch " + std::to_string(description.torches.size() + 1);
    if (!isTable(value, line, entry, "torch { at = { x, y, z }, color = { 255, 147, 41 }, power = 4.5 }"))
        return;
    TorchEntry torch;
    torch.line = line;
    if (!pointField(value, "at", torch.position, true, line, entry) ||
        !colorField(value, "color", torch.color, line, entry) ||
        !numberField(value, "power", torch.power, false, line, entry) ||
        !flagField(value, "flicker", torch.flickers, line, entry))
        return;
    // Whether there is a flame is settled before the point is read, as hasFlame has to record it.
    // Once the field is there, the point in it is required.
    field(value, "flame");
    torch.hasFlame = !lua_isnil(state, -1);
    lua_pop(state, 1);
    if (torch.hasFlame && !pointField(value, "flame", torch.flame, true, line, entry))
        return;
    // The cell is worked out from the position rather than written in the level, so the two cannot
    // disagree.
    torch.cell = LevelCheck::cellOf(torch.position);
    description.torches.push_back(torch);
}

// Reads the fireball with its path of exactly four corners, each holding a position and the drifts
// of flame and smoke. The record is local until the end, so a refused fireball leaves present
// unset and a later one can still be read.
void EntryWalk::readFireball(int value, int line)
{
    const std::string entry = "fireball";
    if (!isTable(value, line, entry, "fireball { corners = { { at = ..., flame = ..., smoke = ... }, ... } }"))
        return;
    if (description.fireball.present) {
        fail(line, entry, "a second fireball; a level has at most one");
        return;
    }
    FireballEntry fireball;
    fireball.line = line;
    fireball.shadowFromX = 1e6f;
    field(value, "corners");
    const int corners = lua_gettop(state);
    // The type is tested first, as the length is wanted only from a table.
    const bool four = lua_type(state, corners) == LUA_TTABLE && lua_objlen(state, corners) == 4;
    if (!four) {
        fail(line, entry, "corners is no list of four; give the four corners of its rectangle in the order it goes");
        return;
    }
    for (int i = 1; i <= 4; ++i) {
        item(corners, i);
        const int corner = lua_gettop(state);
        const std::string named = entry + " corner " + std::to_string(i);
        FireballCorner turn;
        if (!isTable(corner, line, named, "{ at = { x, y, z }, flame = { x, y, z }, smoke = { x, y, z } }") ||
            !pointField(corner, "at", turn.position, true, line, named) ||
            !pointField(corner, "flame", turn.flameDrift, true, line, named) ||
            !pointField(corner, "smoke", turn.smokeDrift, true, line, named))
            return;
        fireball.corners.push_back(turn);
        // Cuts the stack back to the corners table, so that each round finds its corner one above
        // it.
        lua_settop(state, corner - 1);
    }
    // The light starts at the first corner unless the level gives a "light" point; this has to
    // come before that field is read, or it would overwrite it. At this point there are four
    // corners, so front is valid.
    fireball.lightStart = fireball.corners.front().position;
    if (!pointField(value, "light", fireball.lightStart, false, line, entry) ||
        !colorField(value, "color", fireball.color, line, entry) ||
        !numberField(value, "power", fireball.power, false, line, entry) ||
        !numberField(value, "shadowFromX", fireball.shadowFromX, false, line, entry))
        return;
    fireball.cell = LevelCheck::cellOf(fireball.corners.front().position);
    fireball.present = true;
    description.fireball = std::move(fireball);
}

// Reads a message for a cell. The text and its height are optional: without a text the entry is
// still stored, with an empty list of texts.
void EntryWalk::readMessage(int value, int line)
{
    const std::string entry = "message";
    if (!isTable(value, line, entry, "message { column, row, \"text\", height }"))
        return;
    MessageEntry message;
    message.line = line;
    if (!cellAt(value, 1, message.cell, line, entry))
        return;
    item(value, 3);
    if (lua_type(state, -1) == LUA_TSTRING) {
        MessageText text;
        // The result is kept while the string is popped, so that both outcomes leave the stack the
        // same.
        const bool taken = textAt(-1, text.text, line, entry);
        lua_pop(state, 1);
        if (!taken)
            return;
        item(value, 4);
        // A missing height leaves text.y at its default, while one that is present has to be a
        // whole number.
        const bool hasHeight = !lua_isnil(state, -1);
        lua_pop(state, 1);
        const std::string entryOnCell = "message on " + LevelCheck::cellText(message.cell);
        if (hasHeight && !integerAt(value, 4, text.y, "height", line, entryOnCell))
            return;
        // Both ends are allowed: 0 and 800 pass, -1 and 801 do not.
        if (text.y < 0 || text.y > 800) {
            fail(line, entryOnCell, "the height is off the screen; give 0 to 800 pixels");
            return;
        }
        message.texts.push_back(std::move(text));
    } else if (!lua_isnil(state, -1)) {
        fail(line, "message on " + LevelCheck::cellText(message.cell),
             std::string("the text is a ") + typeAt(-1) + "; give it as a string in quotes");
        return;
    } else {
        lua_pop(state, 1);
    }
    description.messages.push_back(std::move(message));
}

// Reads the start tile and the way the player faces there. A refused start leaves present unset,
// so it does not make a later, correct one count as the second.
void EntryWalk::readStart(int value, int line)
{
    const std::string entry = "start";
    if (!isTable(value, line, entry, "start { column, row, facing = 0 }"))
        return;
    if (description.start.present) {
        fail(line, entry, "a second start; the player starts on one tile");
        return;
    }
    StartEntry start;
    start.line = line;
    float facing = 0.0f;
    if (!cellAt(value, 1, start.cell, line, entry) || !numberField(value, "facing", facing, false, line, entry))
        return;
    // A fraction is refused before the remainder is taken: 90.5 would otherwise be cut to 90 and
    // pass. Of whole numbers, 180 leaves 0 and is taken, while 45 leaves 45 and is refused.
    if (facing != std::floor(facing) || static_cast<int32_t>(facing) % 90 != 0) {
        fail(line, entry, "facing is no multiple of 90; give 0 (along +Z), 90, 180 or 270");
        return;
    }
    start.facing = static_cast<int32_t>(facing);
    start.present = true;
    description.start = start;
}

// Reads the route as pairs of a count and a command and writes it out one command at a time: 2,
// "forward", 1, "turn_left" becomes Forward, Forward, TurnLeft. The route replaces the
// description's only when all pairs are good.
void EntryWalk::readRoute(int value, int line)
{
    const std::string entry = "route";
    if (!isTable(value, line, entry, "route { default = true, 2, \"forward\", 1, \"turn_left\" }"))
        return;
    if (description.route.present) {
        fail(line, entry, "a second route; a level has at most one");
        return;
    }
    RouteEntry route;
    route.line = line;
    if (!flagField(value, "default", route.runsByDefault, line, entry))
        return;
    const int count = static_cast<int>(lua_objlen(state, value));
    // Steps over whole pairs. If the last count has no command after it, the item at i + 1 is nil,
    // its name stays empty, and the pair is refused below.
    for (int i = 1; i <= count; i += 2) {
        int32_t times = 0;
        if (!integerAt(value, i, times, "count", line, entry))
            return;
        item(value, i + 1);
        const std::string name = lua_type(state, -1) == LUA_TSTRING ? lua_tostring(state, -1) : "";
        lua_pop(state, 1);
        Command command = Command::Forward;
        // The count is known to be at least 1 before it is converted to an unsigned size, where a
        // negative number would turn huge. The limit is tested before the insertion, so a vast
        // count never takes memory.
        if (!routeCommandNamed(name, command) || times < 1 ||
            route.commands.size() + static_cast<size_t>(times) > LevelCheck::routeCommands) {
            fail(line, entry, "item " + std::to_string(i + 1) +
                                  " is no command after a count from 1, or the route passes 100000 commands; the "
                                  "commands are " + routeCommandList());
            return;
        }
        route.commands.insert(route.commands.end(), static_cast<size_t>(times), command);
    }
    route.present = true;
    description.route = std::move(route);
}

// Reads the three coordinates into the description one by one. A bad item ends the reading with an
// error, though the coordinates before it are already stored. A later glitter entry writes over
// the point.
void EntryWalk::readGlitter(int value, int line)
{
    const std::string entry = "glitter";
    if (!isTable(value, line, entry, "glitter { x, y, z }"))
        return;
    for (int i = 0; i < 3; ++i) {
        item(value, i + 1);
        const bool ok = lua_type(state, -1) == LUA_TNUMBER && std::isfinite(lua_tonumber(state, -1));
        if (ok)
            description.glitterStart[i] = static_cast<float>(lua_tonumber(state, -1));
        lua_pop(state, 1);
        if (!ok) {
            fail(line, entry, "item " + std::to_string(i + 1) + " is no number; give the point as { x, y, z }");
            return;
        }
    }
}

// Gives each tile without a stated list its floor, ceiling and walls, then hands the tiles to the
// description in order. It must run once, after the last entry, as it moves the tiles out of
// pending.
void EntryWalk::settleTiles()
{
    // All cells are gathered before any wall is chosen, so that a tile sees its neighbours
    // whichever was written first. Only the presence of a cell is used, not how often it occurs.
    std::map<std::pair<int32_t, int32_t>, int> cells;
    for (const PendingTile& tile : pending)
        ++cells[{tile.entry.cell.column, tile.entry.cell.row}];
    const auto hasTile = [&](int32_t column, int32_t row) { return cells.count({column, row}) > 0; };

    for (PendingTile& tile : pending) {
        // A stated list is final, and the tile's wall choices have no effect on it.
        if (tile.entry.piecesStated)
            continue;
        const Cell cell = tile.entry.cell;
        // The flag is true where the neighbour is missing, which is where a wall goes. For a tile
        // at (3, 4) whose only neighbour is (4, 4), +x is false and the other three sides are
        // true.
        const std::pair<Piece, bool> sides[] = {
            {Piece::wallPlusX, !hasTile(cell.column + 1, cell.row)},
            {Piece::wallMinusX, !hasTile(cell.column - 1, cell.row)},
            {Piece::wallPlusZ, !hasTile(cell.column, cell.row + 1)},
            {Piece::wallMinusZ, !hasTile(cell.column, cell.row - 1)},
        };
        tile.entry.pieces = {Piece::floor, Piece::ceiling};
        for (const auto& [piece, open] : sides) {
            bool wall = open;
            // The level's own choice overrides the neighbour: in the example above, ["+x"] = true
            // adds a wall between the two tiles, and ["-x"] = false leaves that side without one.
            for (const WallChoice& choice : tile.walls) {
                if (choice.piece == piece)
                    wall = choice.wanted;
            }
            if (wall)
                tile.entry.pieces.push_back(piece);
        }
    }
    // Sorts by row and then by column, so the result does not depend on whether a tile came from
    // the map or an entry. The sort is stable: two tiles on one cell keep the order they were
    // written in.
    std::stable_sort(pending.begin(), pending.end(), [](const PendingTile& a, const PendingTile& b) {
        return a.entry.cell.row != b.entry.cell.row ? a.entry.cell.row < b.entry.cell.row
                                                     : a.entry.cell.column < b.entry.cell.column;
    });
    for (PendingTile& tile : pending)
        description.tiles.push_back(std::move(tile.entry));
}

} // namespace level
