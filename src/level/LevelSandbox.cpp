// Runs a level's text in a Lua state that holds only the libraries a level may use, within its budgets.
#include "level/LevelSandbox.h"

#include "base/LuaClockedCalls.h"
#include "level/LevelCheck.h"
#include "level/LevelLimits.h"

#include <cstdint>
#include <cstdio>
#include <lua.hpp>

namespace level {

namespace {

// Runs with every library it needs, then takes away from the level whatever reaches outside it or past the clock:
// files, processes, loading code, the environment, finalizers, and the pattern functions that backtrack in C (gfind
// is gmatch's old name). Lua calls an xpcall handler where the error is raised, which for the clock's stop is inside
// its hook, where no hook runs; this xpcall calls the handler once the call has ended, where the hook still runs.
const char prelude[] = R"lua(
local getinfo, pcall, entries = debug.getinfo, pcall, {}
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
for _, name in ipairs({ "find", "match", "gmatch", "gfind", "gsub", "dump" }) do
    string[name] = nil
end
xpcall = function(call, handler)
    local function settle(ok, ...)
        if ok then
            return true, ...
        end
        return false, handler((...))
    end
    return settle(pcall(call))
end
return entries
)lua";

// Lua names the chunk by this; the lines put the file's own name in its place.
const char chunkName[] = "level";

const char overTime[] = "the level ran for more than 2 seconds and was stopped; a level only lists its entries, so "
                        "look for a loop that never ends";
// Why the level ran out of memory, by the limit that refused it.
const char* overMemory(LuaBudget::Refusal refusal)
{
    switch (refusal) {
    case LuaBudget::Refusal::block:
        return "the level made a string or table of more than 4 MiB and was stopped; a level needs far less, so look "
               "for a table or string that grows without end";
    case LuaBudget::Refusal::built:
        return "the level built more than 256 MiB of strings and tables in all and was stopped; a level needs far "
               "less, so look for a loop that builds a string or table each time round";
    default:
        return "the level took more than 64 MiB and was stopped; a level needs far less, so look for a table or "
               "string that grows without end";
    }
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

void LevelSandbox::Close::operator()(lua_State* state) const
{
    lua_close(state);
}

LevelSandbox::LevelSandbox()
    : memory(LevelLimits::memory), luaState(memory.newState())
{
    memory.largestBlock = LevelLimits::blockBytes;
    memory.buildLimit = LevelLimits::builtBytes;
}

bool LevelSandbox::run(const std::string& name, const std::string& text, std::vector<std::string>& errors)
{
    lua_State* state = luaState.get();
    if (state == nullptr) {
        errors.push_back(LevelCheck::oneLine(name) + ": " + overMemory(LuaBudget::Refusal::memory));
        return false;
    }
    lua_atpanic(state, panic);
    for (lua_CFunction open : {luaopen_base, luaopen_table, luaopen_string, luaopen_math, luaopen_debug}) {
        lua_pushcfunction(state, open);
        lua_call(state, 0, 0);
    }
    LuaClockedCalls::install(state);
    luaL_loadbuffer(state, prelude, sizeof prelude - 1, "=prelude");
    lua_call(state, 0, 1);
    const int entries = lua_gettop(state);

    if (text.size() >= 4 && text.compare(0, 4, LUA_SIGNATURE) == 0) {
        errors.push_back(LevelCheck::oneLine(name) + ": the level is compiled Lua; give its source text");
        return false;
    }
    int status = luaL_loadbuffer(state, text.data(), text.size(), (std::string("=") + chunkName).c_str());
    if (status == 0) {
        LuaBudget::startClock(state, LevelLimits::seconds, overTime);
        status = lua_pcall(state, 0, 0, 0);
        lua_sethook(state, nullptr, 0, 0);
    }
    if (status == LUA_ERRMEM) {
        errors.push_back(LevelCheck::oneLine(name) + ": " + overMemory(memory.refusal));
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
    memory.limit = memory.used + LevelLimits::walkMemory;
    memory.buildLimit = SIZE_MAX;
    lua_settop(state, entries);
    return true;
}

} // namespace level
