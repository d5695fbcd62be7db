// Runs a level's text in a Lua state that holds only the libraries a level may use, within its budgets.
#include "level/LevelSandbox.h"

#include "level/LevelCheck.h"
#include "level/LevelFile.h"

#include <cstdio>
#include <lua.hpp>

namespace level {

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

// What the walk over the entries may allocate once the script is done, which no level needs more than.
constexpr size_t walkMemory = size_t{16} << 20;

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

void LevelSandbox::Close::operator()(lua_State* state) const
{
    lua_close(state);
}

LevelSandbox::LevelSandbox()
    : memory(LevelFile::memoryLimit), luaState(memory.newState())
{
}

bool LevelSandbox::run(const std::string& name, const std::string& text, std::vector<std::string>& errors)
{
    lua_State* state = luaState.get();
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

    if (text.size() >= 4 && text.compare(0, 4, LUA_SIGNATURE) == 0) {
        errors.push_back(LevelCheck::oneLine(name) + ": the level is compiled Lua; give its source text");
        return false;
    }
    int status = luaL_loadbuffer(state, text.data(), text.size(), (std::string("=") + chunkName).c_str());
    if (status == 0) {
        LuaBudget::startClock(state, LevelFile::seconds, overTime);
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
    if (status != 0)
        return false;
    // The walk reads the entries without running any of the level's code, within its own small allowance.
    memory.limit = memory.used + walkMemory;
    lua_settop(state, entries);
    return true;
}

} // namespace level
