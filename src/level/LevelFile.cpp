// The level file's sandbox and the walk over the entries it leaves, turning each into the description's data.
#include "level/LevelFile.h"

#include "assets/AssetFile.h"
#include "base/LuaBudget.h"
#include "level/Command.h"
#include "level/LevelCheck.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <lua.hpp>
#include <map>
#include <sys/stat.h>
#include <utility>

namespace level {

// The build's copy of the built-in level's file.
extern const char builtInLevelText[];
extern const size_t builtInLevelTextSize;

namespace {

// Runs with every library it needs, then takes away from the level whatever reaches outside it or past the clock:
// files, processes, loading code, the environment, finalizers, and the pattern functions that backtrack in C.
const char prelude[] = R"lua(
local getinfo, entries = debug.getinfo, {}
local kinds = { "level", "material", "model", "pieces", "map", "tile", "prop", "torch", "fireball", "message",
                "start", "route", "glitter" }
for _, kind in ipairs(kinds) do
    _G[kind] = function(value)
        local caller = getinfo(2, "l")
        entries[#entries + 1] = { kind, caller and caller.currentline or 0, value }
    end
end
for _, name in ipairs({ "dofile", "loadfile", "load", "loadstring", "require", "module", "getfenv", "setfenv",
                         "newproxy", "collectgarbage", "gcinfo", "print", "debug", "coroutine" }) do
    _G[name] = nil
end
string.find, string.match, string.gmatch, string.gsub, string.dump = nil, nil, nil, nil, nil
return entries
)lua";

// Lua names the chunk by this; the lines put the file's own name in its place.
const char chunkName[] = "level";

const char overTime[] = "the level ran for more than 2 seconds and was stopped; a level only lists its entries, so "
                        "look for a loop that never ends";
const char overMemory[] = "the level took more than 64 MiB and was stopped; a level needs far less, so look for a "
                          "table or string that grows without end";

struct NamedBlocking {
    const char* name;
    Blocks blocks;
};

const NamedBlocking blockingNames[] = {
    {"+x", Blocks::sidePlusX}, {"-x", Blocks::sideMinusX}, {"+z", Blocks::sidePlusZ},
    {"-z", Blocks::sideMinusZ}, {"tile", Blocks::tile},
};

// What the walk over the entries may allocate once the script is done, which no level needs more than.
constexpr size_t walkMemory = size_t{16} << 20;

struct NamedPiece {
    const char* name;
    Piece piece;
};

const NamedPiece pieceNames[] = {
    {"floor", Piece::floor}, {"ceiling", Piece::ceiling}, {"+x", Piece::wallPlusX},
    {"-x", Piece::wallMinusX}, {"+z", Piece::wallPlusZ}, {"-z", Piece::wallMinusZ},
};

struct NamedCorrection {
    const char* name;
    Correction correction;
};

const NamedCorrection correctionNames[] = {
    {"portcullis", Correction::portcullis}, {"torch_holder", Correction::torchHolder},
    {"torch", Correction::torch}, {"standing", Correction::standing},
};


// A tile's wall sides that the file asks for or takes away, before the pieces are derived.
struct WallChoice {
    Piece piece;
    bool wanted;
};

struct PendingTile {
    TileEntry entry;
    std::vector<WallChoice> walls;
    bool fromMap = false;
    bool fromEntry = false;
};

class EntryWalk {
public:
    EntryWalk(lua_State* luaState, std::string fileName, LevelDescription& level, std::vector<std::string>& lines)
        : state(luaState), file(std::move(fileName)), description(level), errors(lines)
    {
    }

    // The entries table is on the top of the stack.
    void walk();

private:
    void fail(int line, const std::string& entry, const std::string& what);

    const char* typeAt(int index) const { return lua_typename(state, lua_type(state, index)); }
    // Pushes t[key] or t[index] without metamethods.
    void field(int table, const char* key);
    void item(int table, int index);

    bool textField(int table, const char* key, std::string& out, bool required, int line, const std::string& entry);
    bool numberField(int table, const char* key, float& out, bool required, int line, const std::string& entry);
    bool integerAt(int table, int index, int32_t& out, const char* what, int line, const std::string& entry);
    bool flagField(int table, const char* key, bool& out, int line, const std::string& entry);
    bool pointField(int table, const char* key, glm::vec3& out, bool required, int line, const std::string& entry);
    bool colorField(int table, const char* key, glm::vec3& out, int line, const std::string& entry);
    bool cellAt(int table, int first, Cell& out, int line, const std::string& entry);
    bool isTable(int index, int line, const std::string& entry, const char* example);
    // The entry's first item, the name of what it declares or uses.
    bool firstName(int table, const char* whose, std::string& out, int line, const std::string& entry);

    void readLevel(int value, int line);
    void readMaterial(int value, int line);
    void readModel(int value, int line);
    void readPieces(int value, int line);
    void readMap(int value, int line);
    void readTile(int value, int line);
    void readProp(int value, int line);
    void readTorch(int value, int line);
    void readFireball(int value, int line);
    void readMessage(int value, int line);
    void readStart(int value, int line);
    void readRoute(int value, int line);
    void readGlitter(int value, int line);
    void settleTiles();

    lua_State* state;
    std::string file;
    LevelDescription& description;
    std::vector<std::string>& errors;
    bool nameGiven = false;
    int mapLine = 0;
    std::vector<PendingTile> pending;
};

void EntryWalk::fail(int line, const std::string& entry, const std::string& what)
{
    errors.push_back(LevelCheck::oneLine(LevelCheck::where(file, line) + ": " + entry + ": " + what));
}

void EntryWalk::field(int table, const char* key)
{
    lua_pushstring(state, key);
    lua_rawget(state, table);
}

void EntryWalk::item(int table, int index)
{
    lua_rawgeti(state, table, index);
}

bool EntryWalk::isTable(int index, int line, const std::string& entry, const char* example)
{
    if (lua_type(state, index) == LUA_TTABLE)
        return true;
    fail(line, entry, std::string("takes a table, not a ") + typeAt(index) + "; write it as " + example);
    return false;
}

bool EntryWalk::textField(int table, const char* key, std::string& out, bool required, int line,
                          const std::string& entry)
{
    field(table, key);
    bool ok = true;
    if (lua_type(state, -1) == LUA_TSTRING) {
        size_t length = 0;
        const char* text = lua_tolstring(state, -1, &length);
        out.assign(text, length);
    } else if (!lua_isnil(state, -1) || required) {
        fail(line, entry, std::string(key) + " is a " + typeAt(-1) + "; give it as a string in quotes");
        ok = false;
    }
    lua_pop(state, 1);
    return ok;
}

bool EntryWalk::numberField(int table, const char* key, float& out, bool required, int line, const std::string& entry)
{
    field(table, key);
    bool ok = true;
    if (lua_type(state, -1) == LUA_TNUMBER && std::isfinite(lua_tonumber(state, -1)) &&
        std::fabs(lua_tonumber(state, -1)) < 1e6) {
        out = static_cast<float>(lua_tonumber(state, -1));
    } else if (!lua_isnil(state, -1) || required) {
        fail(line, entry, std::string(key) + " is " + (lua_isnil(state, -1) ? "missing" : typeAt(-1)) +
                              "; give it as a number below a million");
        ok = false;
    }
    lua_pop(state, 1);
    return ok;
}

bool EntryWalk::integerAt(int table, int index, int32_t& out, const char* what, int line, const std::string& entry)
{
    item(table, index);
    const double value = lua_type(state, -1) == LUA_TNUMBER ? lua_tonumber(state, -1) : 0.5;
    lua_pop(state, 1);
    if (value == std::floor(value) && std::fabs(value) < 1e6) {
        out = static_cast<int32_t>(value);
        return true;
    }
    fail(line, entry, std::string("the ") + what + " (item " + std::to_string(index) +
                          ") is missing or not a whole number; give it as one");
    return false;
}

bool EntryWalk::flagField(int table, const char* key, bool& out, int line, const std::string& entry)
{
    field(table, key);
    bool ok = true;
    if (lua_isboolean(state, -1)) {
        out = lua_toboolean(state, -1) != 0;
    } else if (!lua_isnil(state, -1)) {
        fail(line, entry, std::string(key) + " is a " + typeAt(-1) + "; give it as true or false");
        ok = false;
    }
    lua_pop(state, 1);
    return ok;
}

bool EntryWalk::pointField(int table, const char* key, glm::vec3& out, bool required, int line,
                           const std::string& entry)
{
    field(table, key);
    const int value = lua_gettop(state);
    bool ok = true;
    if (lua_type(state, value) == LUA_TTABLE) {
        for (int i = 0; i < 3 && ok; ++i) {
            item(value, i + 1);
            const double number = lua_tonumber(state, -1);
            ok = lua_type(state, -1) == LUA_TNUMBER && std::isfinite(number) && std::fabs(number) < 1e6;
            if (ok)
                out[i] = static_cast<float>(number);
            lua_pop(state, 1);
        }
    } else {
        ok = lua_isnil(state, value) && !required;
    }
    if (!ok)
        fail(line, entry, std::string(key) + " is missing or not a point; give it as three numbers, {x, y, z}");
    lua_settop(state, value - 1);
    return ok;
}

bool EntryWalk::colorField(int table, const char* key, glm::vec3& out, int line, const std::string& entry)
{
    glm::vec3 bytes(255.0f);
    if (!pointField(table, key, bytes, false, line, entry))
        return false;
    for (int i = 0; i < 3; ++i) {
        if (bytes[i] < 0.0f || bytes[i] > 255.0f) {
            fail(line, entry,
                 std::string(key) + " has a channel outside 0 to 255; give red, green and blue from 0 to 255");
            return false;
        }
    }
    // Divided as floats, as the colours were always written.
    out = glm::vec3(bytes.x / 255.0f, bytes.y / 255.0f, bytes.z / 255.0f);
    return true;
}

bool EntryWalk::cellAt(int table, int first, Cell& out, int line, const std::string& entry)
{
    return integerAt(table, first, out.column, "column", line, entry) &&
           integerAt(table, first + 1, out.row, "row", line, entry);
}

void EntryWalk::walk()
{
    const int entries = lua_gettop(state);
    const int count = static_cast<int>(lua_objlen(state, entries));
    for (int i = 1; i <= count; ++i) {
        item(entries, i);
        const int entry = lua_gettop(state);
        item(entry, 1);
        const std::string kind = lua_tostring(state, -1);
        item(entry, 2);
        const int line = static_cast<int>(lua_tonumber(state, -1));
        item(entry, 3);
        const int value = lua_gettop(state);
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
        lua_settop(state, entry - 1);
    }
    settleTiles();
}

bool EntryWalk::firstName(int table, const char* whose, std::string& out, int line, const std::string& entry)
{
    item(table, 1);
    const bool named = lua_type(state, -1) == LUA_TSTRING;
    if (named)
        out = lua_tostring(state, -1);
    lua_pop(state, 1);
    if (!named)
        fail(line, entry, std::string("the first item, the ") + whose + " name, is missing; give it as a string");
    return named;
}

void EntryWalk::readLevel(int value, int line)
{
    if (lua_type(state, value) != LUA_TSTRING) {
        fail(line, "level", std::string("the name is a ") + typeAt(value) + "; write it as level \"crypt\"");
        return;
    }
    if (nameGiven) {
        fail(line, "level", "the level is named twice; keep one level line");
        return;
    }
    nameGiven = true;
    description.name = lua_tostring(state, value);
    const bool plain = !description.name.empty() &&
                       std::all_of(description.name.begin(), description.name.end(), [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                  c == '-' || c == '_';
                       });
    if (!plain)
        fail(line, "level", "the name \"" + description.name +
                                "\" holds other characters than letters, digits, - and _; choose one that does not");
}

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

void EntryWalk::readModel(int value, int line)
{
    const std::string entry = "model";
    if (!isTable(value, line, entry, "model { \"crate\", path = ..., material = ... }"))
        return;
    ModelEntry model;
    model.line = line;
    model.stage = description.models.empty() ? 1 : description.models.back().stage;
    if (!firstName(value, "model's", model.name, line, entry))
        return;
    const std::string named = "model \"" + model.name + "\"";
    model.mesh = model.name;
    model.failure = "Could not read " + model.name + " model";
    float stage = static_cast<float>(model.stage);
    if (!textField(value, "path", model.path, true, line, named) ||
        !textField(value, "material", model.material, true, line, named) ||
        !textField(value, "mesh", model.mesh, false, line, named) ||
        !textField(value, "failure", model.failure, false, line, named) ||
        !numberField(value, "stage", stage, false, line, named))
        return;
    if (stage < static_cast<float>(model.stage) || stage != std::floor(stage)) {
        fail(line, named, "the stage is no whole number or comes before the previous model's; stages only go up");
        return;
    }
    model.stage = static_cast<int32_t>(stage);
    description.models.push_back(std::move(model));
}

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
    mapLine = line;
    size_t length = 0;
    const char* text = lua_tolstring(state, value, &length);
    Cell cell;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++cell.row;
            cell.column = 0;
            continue;
        }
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
            pending.push_back(std::move(tile));
        } else if (c != ' ' && c != '#' && c != '\r') {
            fail(line, "map", "row " + std::to_string(cell.row) + " holds '" + std::string(1, c) +
                                  "'; a map cell is '.' for a tile, or ' ' or '#' for rock");
            return;
        }
        ++cell.column;
    }
}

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
        tile.entry.piecesStated = true;
        const int count = static_cast<int>(lua_objlen(state, pieces));
        for (int i = 1; i <= count; ++i) {
            item(pieces, i);
            const char* name = lua_type(state, -1) == LUA_TSTRING ? lua_tostring(state, -1) : "";
            const auto known = std::find_if(std::begin(pieceNames), std::end(pieceNames),
                                            [name](const NamedPiece& piece) {
                                                return std::string(name) == piece.name;
                                            });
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

    // A tile entry on a cell of the map changes that tile; any other adds one.
    for (PendingTile& other : pending) {
        if (other.entry.cell == cell && other.fromMap && !other.fromEntry) {
            other.fromEntry = true;
            other.entry.line = line;
            other.entry.pieces = tile.entry.pieces;
            other.entry.piecesStated = tile.entry.piecesStated;
            other.entry.linksNextRow = tile.entry.linksNextRow;
            other.walls = tile.walls;
            return;
        }
    }
    pending.push_back(std::move(tile));
}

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
        const int count = static_cast<int>(lua_objlen(state, rotations));
        for (int i = 1; i <= count; ++i) {
            item(rotations, i);
            const int turn = lua_gettop(state);
            Rotation rotation;
            bool ok = lua_type(state, turn) == LUA_TTABLE;
            if (ok) {
                item(turn, 1);
                item(turn, 2);
                const char* axis = lua_type(state, -1) == LUA_TSTRING ? lua_tostring(state, -1) : "";
                const std::string axisName(axis);
                ok = lua_type(state, -2) == LUA_TNUMBER && std::isfinite(lua_tonumber(state, -2)) &&
                     (axisName == "x" || axisName == "y" || axisName == "z");
                if (ok) {
                    rotation.degrees = static_cast<float>(lua_tonumber(state, -2));
                    rotation.axis = glm::vec3(axisName == "x" ? 1.0f : 0.0f, axisName == "y" ? 1.0f : 0.0f,
                                              axisName == "z" ? 1.0f : 0.0f);
                }
            }
            lua_settop(state, turn - 1);
            if (!ok) {
                fail(line, named, "rotation " + std::to_string(i) + " is no turn; give each as { degrees, \"x\" }");
                lua_settop(state, rotations - 1);
                return;
            }
            prop.rotations.push_back(rotation);
        }
    }
    lua_settop(state, rotations - 1);
    description.props.push_back(std::move(prop));
}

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
    field(value, "flame");
    torch.hasFlame = !lua_isnil(state, -1);
    lua_pop(state, 1);
    if (torch.hasFlame && !pointField(value, "flame", torch.flame, true, line, entry))
        return;
    torch.cell = LevelCheck::cellOf(torch.position);
    description.torches.push_back(torch);
}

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
        lua_settop(state, corner - 1);
    }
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
        size_t length = 0;
        const char* chars = lua_tolstring(state, -1, &length);
        text.text.assign(chars, length);
        lua_pop(state, 1);
        item(value, 4);
        const bool hasHeight = !lua_isnil(state, -1);
        lua_pop(state, 1);
        const std::string entryOnCell = "message on " + LevelCheck::cellText(message.cell);
        if (hasHeight && !integerAt(value, 4, text.y, "height", line, entryOnCell))
            return;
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
    if (facing != std::floor(facing) || static_cast<int32_t>(facing) % 90 != 0) {
        fail(line, entry, "facing is no multiple of 90; give 0 (along +Z), 90, 180 or 270");
        return;
    }
    start.facing = static_cast<int32_t>(facing);
    start.present = true;
    description.start = start;
}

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
    for (int i = 1; i <= count; i += 2) {
        int32_t times = 0;
        if (!integerAt(value, i, times, "count", line, entry))
            return;
        item(value, i + 1);
        const std::string name = lua_type(state, -1) == LUA_TSTRING ? lua_tostring(state, -1) : "";
        lua_pop(state, 1);
        Command command = Command::Forward;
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

void EntryWalk::settleTiles()
{
    std::map<std::pair<int32_t, int32_t>, int> cells;
    for (const PendingTile& tile : pending)
        ++cells[{tile.entry.cell.column, tile.entry.cell.row}];
    const auto hasTile = [&](int32_t column, int32_t row) { return cells.count({column, row}) > 0; };

    for (PendingTile& tile : pending) {
        if (tile.entry.piecesStated)
            continue;
        const Cell cell = tile.entry.cell;
        const std::pair<Piece, bool> sides[] = {
            {Piece::wallPlusX, !hasTile(cell.column + 1, cell.row)},
            {Piece::wallMinusX, !hasTile(cell.column - 1, cell.row)},
            {Piece::wallPlusZ, !hasTile(cell.column, cell.row + 1)},
            {Piece::wallMinusZ, !hasTile(cell.column, cell.row - 1)},
        };
        tile.entry.pieces = {Piece::floor, Piece::ceiling};
        for (const auto& [piece, open] : sides) {
            bool wall = open;
            for (const WallChoice& choice : tile.walls) {
                if (choice.piece == piece)
                    wall = choice.wanted;
            }
            if (wall)
                tile.entry.pieces.push_back(piece);
        }
    }
    std::stable_sort(pending.begin(), pending.end(), [](const PendingTile& a, const PendingTile& b) {
        return a.entry.cell.row != b.entry.cell.row ? a.entry.cell.row < b.entry.cell.row
                                                     : a.entry.cell.column < b.entry.cell.column;
    });
    for (PendingTile& tile : pending)
        description.tiles.push_back(std::move(tile.entry));
}

// Lua calls the chunk by its short name; the line names the file instead.
std::string inFile(const std::string& message, const std::string& file)
{
    const std::string prefix = std::string(chunkName) + ":";
    if (message.compare(0, prefix.size(), prefix) == 0)
        return file + ":" + message.substr(prefix.size());
    return file + ": " + message;
}

int panic(lua_State* state)
{
    fprintf(stderr, "the level failed outside any protected call: %s\n", lua_tostring(state, -1));
    fflush(stderr);
    return 0;
}

} // namespace

bool LevelFile::read(const std::string& path, LevelDescription& description, std::vector<std::string>& errors)
{
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!readAssetFile(path.c_str(), largestBytes, bytes, problem)) {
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

    LuaBudget memory(memoryLimit);
    lua_State* state = memory.newState();
    if (state == nullptr) {
        errors.push_back(LevelCheck::oneLine(name) + ": " + overMemory);
        return false;
    }
    lua_atpanic(state, panic);
    for (lua_CFunction open : {luaopen_base, luaopen_table, luaopen_string, luaopen_math, luaopen_debug}) {
        lua_pushcfunction(state, open);
        lua_call(state, 0, 0);
    }
    luaL_loadbuffer(state, prelude, sizeof prelude - 1, "=prelude");
    lua_call(state, 0, 1);
    const int entries = lua_gettop(state);

    int status = 0;
    const bool binary = text.size() >= 4 && text.compare(0, 4, LUA_SIGNATURE) == 0;
    if (binary) {
        errors.push_back(LevelCheck::oneLine(name) + ": the level is compiled Lua; give its source text");
    } else {
        status = luaL_loadbuffer(state, text.data(), text.size(), (std::string("=") + chunkName).c_str());
        if (status == 0) {
            LuaBudget::startClock(state, seconds, overTime);
            status = lua_pcall(state, 0, 0, 0);
            lua_sethook(state, nullptr, 0, 0);
        }
        if (status == LUA_ERRMEM) {
            errors.push_back(LevelCheck::oneLine(name) + ": " + overMemory);
        } else if (status != 0) {
            const char* message = lua_tostring(state, -1);
            const std::string what =
                message ? message : std::string("(error object is a ") + luaL_typename(state, -1) + " value)";
            if (status == LUA_ERRSYNTAX)
                errors.push_back(
                    LevelCheck::oneLine(inFile(what, name) + "; the level is not valid Lua 5.1, correct it there"));
            else if (what == overTime)
                errors.push_back(LevelCheck::oneLine(name + ": " + what));
            else
                errors.push_back(LevelCheck::oneLine(inFile(what, name) + "; the level stopped there with this error"));
        }
    }
    if (status == 0 && !binary) {
        // The walk reads the entries without running any of the level's code, within its own small allowance.
        memory.limit = memory.used + walkMemory;
        lua_settop(state, entries);
        EntryWalk(state, name, description, errors).walk();
        if (description.name.empty()) {
            const size_t slash = name.find_last_of('/');
            std::string stem = name.substr(slash == std::string::npos ? 0 : slash + 1);
            description.name = stem.substr(0, stem.find('.'));
        }
    }
    memory.limit = static_cast<size_t>(-1);
    lua_close(state);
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
    uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 1099511628211ull;
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

} // namespace level
