// string.rep repeats without a look at the clock, table.insert moves any number of items for a far position, and
// table.sort is a quicksort that some orders of items drive to its square: the versions here look at LuaBudget's
// clock every so many steps, and the sort is a merge sort, whose steps stay n log n for every order.
#include "base/LuaClockedCalls.h"

#include "base/LuaBudget.h"

#include <algorithm>
#include <cstdint>
#include <lua.hpp>

namespace {

// Steps between two looks at the clock, each a copy or a comparison: a few microseconds of work.
constexpr unsigned stepsPerLook = 4096;

void step(lua_State* state, unsigned& steps)
{
    if (++steps % stepsPerLook == 0)
        LuaBudget::lookAtClock(state);
}

int rep(lua_State* state)
{
    size_t length = 0;
    const char* text = luaL_checklstring(state, 1, &length);
    int count = luaL_checkint(state, 2);
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    unsigned steps = 0;
    while (count-- > 0) {
        luaL_addlstring(&buffer, text, length);
        step(state, steps);
    }
    luaL_pushresult(&buffer);
    return 1;
}

int insert(lua_State* state)
{
    luaL_checktype(state, 1, LUA_TTABLE);
    int end = static_cast<int>(lua_objlen(state, 1)) + 1;
    int position = end;
    switch (lua_gettop(state)) {
    case 2:
        break;
    case 3: {
        position = luaL_checkint(state, 2);
        end = std::max(end, position);
        unsigned steps = 0;
        for (int i = end; i > position; --i) {
            lua_rawgeti(state, 1, i - 1);
            lua_rawseti(state, 1, i);
            step(state, steps);
        }
        break;
    }
    default:
        return luaL_error(state, "wrong number of arguments to 'insert'");
    }
    lua_rawseti(state, 1, position);
    return 0;
}

// Whether the value at index a goes before the one at b, by the order function at index 2 or else by Lua's <.
bool before(lua_State* state, bool ordered, int a, int b)
{
    if (!ordered)
        return lua_lessthan(state, a, b) != 0;
    lua_pushvalue(state, 2);
    lua_pushvalue(state, a);
    lua_pushvalue(state, b);
    lua_call(state, 2, 1);
    const bool less = lua_toboolean(state, -1) != 0;
    lua_pop(state, 1);
    return less;
}

// Merges the runs [low, middle) and [middle, high) of the table at from into the table at to.
void merge(lua_State* state, bool ordered, int from, int to, int low, int middle, int high, unsigned& steps)
{
    int left = low;
    int right = middle;
    for (int out = low; out < high; ++out) {
        bool takeRight = left >= middle;
        if (left < middle && right < high) {
            lua_rawgeti(state, from, right);
            lua_rawgeti(state, from, left);
            const int top = lua_gettop(state);
            takeRight = before(state, ordered, top - 1, top);
            lua_pop(state, 2);
        }
        lua_rawgeti(state, from, takeRight ? right++ : left++);
        lua_rawseti(state, to, out);
        step(state, steps);
    }
}

int sort(lua_State* state)
{
    luaL_checktype(state, 1, LUA_TTABLE);
    const int count = static_cast<int>(lua_objlen(state, 1));
    const bool ordered = !lua_isnoneornil(state, 2);
    if (ordered)
        luaL_checktype(state, 2, LUA_TFUNCTION);
    lua_settop(state, 2);
    lua_createtable(state, count, 0);
    lua_createtable(state, count, 0);
    int from = 3;
    int to = 4;
    unsigned steps = 0;
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(state, 1, i);
        lua_rawseti(state, from, i);
        step(state, steps);
    }
    // Wide enough that the runs' ends do not overflow for the longest table.
    const int64_t end = int64_t{count} + 1;
    for (int64_t width = 1; width < count; width *= 2) {
        for (int64_t low = 1; low < end; low += 2 * width) {
            merge(state, ordered, from, to, static_cast<int>(low), static_cast<int>(std::min(low + width, end)),
                  static_cast<int>(std::min(low + 2 * width, end)), steps);
        }
        std::swap(from, to);
    }
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(state, from, i);
        lua_rawseti(state, 1, i);
        step(state, steps);
    }
    return 0;
}

void replace(lua_State* state, const char* library, const char* name, lua_CFunction function)
{
    lua_getglobal(state, library);
    lua_pushcfunction(state, function);
    lua_setfield(state, -2, name);
    lua_pop(state, 1);
}

} // namespace

void LuaClockedCalls::install(lua_State* state)
{
    replace(state, "string", "rep", rep);
    replace(state, "table", "insert", insert);
    replace(state, "table", "sort", sort);
}
