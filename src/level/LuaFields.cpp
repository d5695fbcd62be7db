// Reads the fields of a level's Lua tables: raw reads of the stack, each wrong shape one line of the errors.
#include "level/LuaFields.h"

#include "level/LevelCheck.h"
#include "level/LevelLimits.h"

#include <cmath>
#include <lua.hpp>
#include <utility>

namespace level {

// Turns values on a Lua stack into C++ values by raw reads, so none of the level's metamethods
// run. The readers of single fields push a value with field or item, test its Lua type, convert it
// and bring the stack back to its former height before returning. A wrong shape goes through fail
// into mistakes, which is built from file and appends to the caller's vector. Copied texts all
// draw on one running total, textTaken.
LuaFields::LuaFields(lua_State* luaState, std::string fileName, std::vector<std::string>& lines)
    : state(luaState), file(std::move(fileName)), mistakes(lines, file)
{
}

const char* LuaFields::typeAt(int index) const
{
    return lua_typename(state, lua_type(state, index));
}

void LuaFields::fail(int line, const std::string& entry, const std::string& what)
{
    // Once the shown lines are used up, an empty string is passed instead: add must still be
    // called to count the mistake, but the text need not be built.
    mistakes.add(mistakes.full() ? std::string()
                                 : LevelCheck::oneLine(LevelCheck::where(file, line) + ": " + entry + ": " + what));
}

void LuaFields::finish()
{
    mistakes.finish();
}

bool LuaFields::takeText(size_t length, int line, const std::string& entry)
{
    if (textsSpent)
        return false;
    // textTaken never exceeds the limit, so this subtraction cannot wrap, as adding a huge length
    // could. With 1048000 of 1048576 bytes taken, a text of 576 still fits and one of 577 does
    // not.
    if (length <= LevelLimits::textBytes - textTaken) {
        textTaken += length;
        return true;
    }
    // From here on even a short text that would fit is refused, without another line.
    textsSpent = true;
    fail(line, entry, "the level's texts come to more than 1 MiB, each counted as often as it is used; keep its "
                      "names, paths and messages short");
    return false;
}

bool LuaFields::textAt(int index, std::string& out, int line, const std::string& entry)
{
    size_t length = 0;
    // The value must already be known to be a string: Lua gives null for a table or nil and would
    // change a number in place. Assigning with the length keeps embedded zero bytes.
    const char* text = lua_tolstring(state, index, &length);
    if (!takeText(length, line, entry))
        return false;
    out.assign(text, length);
    return true;
}

// table must be an absolute index, since the pushed key would shift a negative one.
void LuaFields::field(int table, const char* key)
{
    lua_pushstring(state, key);
    lua_rawget(state, table);
}

void LuaFields::item(int table, int index)
{
    lua_rawgeti(state, table, index);
}

bool LuaFields::isTable(int index, int line, const std::string& entry, const char* example)
{
    if (lua_type(state, index) == LUA_TTABLE)
        return true;
    fail(line, entry, std::string("takes a table, not a ") + typeAt(index) + "; write it as " + example);
    return false;
}

bool LuaFields::textField(int table, const char* key, std::string& out, bool required, int line,
                          const std::string& entry)
{
    // An absent optional key succeeds and leaves out as it was, so the caller's default stands.
    field(table, key);
    bool ok = true;
    if (lua_type(state, -1) == LUA_TSTRING) {
        ok = textAt(-1, out, line, entry);
    } else if (!lua_isnil(state, -1) || required) {
        fail(line, entry, std::string(key) + " is a " + typeAt(-1) + "; give it as a string in quotes");
        ok = false;
    }
    lua_pop(state, 1);
    return ok;
}

bool LuaFields::numberField(int table, const char* key, float& out, bool required, int line, const std::string& entry)
{
    field(table, key);
    bool ok = true;
    // The type is tested itself because Lua's conversion would also accept a string such as "12".
    // Exactly 1e6 is refused.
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

bool LuaFields::integerAt(int table, int index, int32_t& out, const char* what, int line, const std::string& entry)
{
    item(table, index);
    // 0.5 stands in for anything not a number, so it fails the whole-number test below. NaN fails
    // that test too, and infinity fails the range, which also keeps the cast within int32_t.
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

bool LuaFields::flagField(int table, const char* key, bool& out, int line, const std::string& entry)
{
    field(table, key);
    bool ok = true;
    // Only a real boolean passes; Lua's own truth rule would take 0 or any string as true.
    if (lua_isboolean(state, -1)) {
        out = lua_toboolean(state, -1) != 0;
    } else if (!lua_isnil(state, -1)) {
        fail(line, entry, std::string(key) + " is a " + typeAt(-1) + "; give it as true or false");
        ok = false;
    }
    lua_pop(state, 1);
    return ok;
}

bool LuaFields::pointField(int table, const char* key, glm::vec3& out, bool required, int line,
                           const std::string& entry)
{
    field(table, key);
    // Kept as an absolute index because the items are pushed above it.
    const int value = lua_gettop(state);
    bool ok = true;
    if (lua_type(state, value) == LUA_TTABLE) {
        // Stops at the first bad item, with earlier ones already written: {1, 2, "x"} fails but
        // has changed out's x and y. Items past the third are ignored.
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

bool LuaFields::colorField(int table, const char* key, glm::vec3& out, int line, const std::string& entry)
{
    // An absent colour therefore yields white, 1 in each channel, rather than leaving out
    // untouched. On failure out is not written.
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

bool LuaFields::cellAt(int table, int first, Cell& out, int line, const std::string& entry)
{
    // The row is not read when the column fails, so a bad cell gives one line.
    return integerAt(table, first, out.column, "column", line, entry) &&
           integerAt(table, first + 1, out.row, "row", line, entry);
}

bool LuaFields::firstName(int table, const char* whose, std::string& out, int line, const std::string& entry)
{
    item(table, 1);
    const bool named = lua_type(state, -1) == LUA_TSTRING;
    // A name ends at its first zero byte, as it always did.
    const bool taken = named && takeText(lua_objlen(state, -1), line, entry);
    if (taken)
        out = lua_tostring(state, -1);
    lua_pop(state, 1);
    // Only a missing name is reported here; takeText words a spent allowance itself.
    if (!named)
        fail(line, entry, std::string("the first item, the ") + whose + " name, is missing; give it as a string");
    return taken;
}

} // namespace level
