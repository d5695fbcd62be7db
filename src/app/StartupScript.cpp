// Runs the start-up script and reports what went wrong with it.
#include "app/StartupScript.h"

#include "app/ScriptWatchdog.h"
#include "assets/AssetFile.h"
#include "base/LuaBudget.h"
#include "base/PrintableText.h"
#include "cli/CommandLine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <lua.hpp>
#include <string>
#include <vector>

namespace {

const char scriptPath[] = "assets/lua/sample_script.lua";
// Scripts are a few lines; these bounds only stop one that would never let the start-up go on.
constexpr uint64_t largestScriptBytes = 16 << 20;
constexpr size_t largestScriptMemory = size_t{256} << 20;
constexpr int scriptSeconds = 5;

const char overTime[] = "the start-up script ran for more than 5 seconds and was stopped";
const char overMemory[] = "the start-up script took more than 256 MiB and was stopped";
// Finalizers run with the clock's hook switched off; only the watchdog can end one that never returns.
constexpr int stuckSeconds = 2 * scriptSeconds;
const char stuck[] = "the start-up script was still running after 10 seconds, in a finalizer where it cannot be "
                     "stopped; the program ends";

// One line of the script's report; the texts in it come from the script, which may hold what a terminal acts on.
void report(const std::string& text)
{
    fprintf(stderr, "-- %s\n", printableText(text).c_str());
}

// The error value on top of the stack as text, NUL bytes and all; "" when it is no text.
std::string errorText(lua_State* state)
{
    size_t length = 0;
    const char* text = lua_tolstring(state, -1, &length);
    return text ? std::string(text, length) : std::string();
}

int panic(lua_State* state)
{
    report("the start-up script failed outside any protected call: " + errorText(state));
    fflush(stderr);
    return 0;
}

// os.exit ending start-up is not a success, whatever code the script gives.
int exitRefusingSuccess(lua_State* state)
{
    int code = static_cast<int>(luaL_optinteger(state, 1, EXIT_SUCCESS));
    if (code == EXIT_SUCCESS) {
        fputs("-- os.exit in the start-up script ended the program before its start-up was done\n", stderr);
        code = EXIT_FAILURE;
    }
    fflush(stdout);
    fflush(stderr);
    exit(code);
}

// The names of the table on top of the stack that `known` does not take, as text, in an order a reader can follow
// (the table's own order changes with its contents). Raw reads only, as everywhere the script's tables are read.
std::vector<std::string> unknownNames(lua_State* state, bool (*known)(const std::string&))
{
    std::vector<std::string> unknown;
    for (lua_pushnil(state); lua_next(state, -2) != 0; lua_pop(state, 1)) {
        // A copy is turned into text, since lua_next needs the key itself unchanged.
        lua_pushvalue(state, -2);
        const char* text = lua_tostring(state, -1);
        const std::string name = text ? text : std::string("(a ") + luaL_typename(state, -1) + ")";
        lua_pop(state, 1);
        if (!known(name))
            unknown.push_back(name);
    }
    std::sort(unknown.begin(), unknown.end());
    return unknown;
}

} // namespace

StartupScript::StartupScript()
    : memory(largestScriptMemory)
{
    luaState = memory.newState();
    lua_atpanic(luaState, panic);
    luaL_openlibs(luaState);
    lua_getglobal(luaState, "os");
    lua_pushcfunction(luaState, exitRefusingSuccess);
    lua_setfield(luaState, -2, "exit");
    lua_pop(luaState, 1);
}

StartupScript::~StartupScript()
{
    if (luaState)
        lua_close(luaState);
}

void StartupScript::run()
{
    int status = load();
    if (status == 0) {
        LuaBudget::startClock(luaState, scriptSeconds, overTime);
        const ScriptWatchdog watchdog(stuckSeconds, stuck);
        status = lua_pcall(luaState, 0, LUA_MULTRET, 0);
    }
    if (status == 0)
        return;

    if (status == LUA_ERRMEM) {
        lua_settop(luaState, -2);
        lua_pushstring(luaState, overMemory);
    }
    // A table or nil raised with error() has no text of its own; its type is all there is to tell.
    if (lua_isstring(luaState, -1))
        report(errorText(luaState));
    else
        report(std::string("(error object is a ") + luaL_typename(luaState, -1) + " value)");
    fflush(stderr);
    lua_settop(luaState, -2);
}

int StartupScript::load()
{
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!readAssetFile(scriptPath, largestScriptBytes, bytes, problem)) {
        lua_pushfstring(luaState, "cannot open %s: %s", scriptPath, problem.c_str());
        return LUA_ERRFILE;
    }
    // As the interpreter does with a file, a first line starting with '#' is skipped; its line end keeps the count.
    if (!bytes.empty() && bytes[0] == '#') {
        const auto lineEnd = std::find(bytes.begin(), bytes.end(), uint8_t{'\n'});
        bytes.erase(bytes.begin(), lineEnd);
    }
    return luaL_loadbuffer(luaState, reinterpret_cast<const char*>(bytes.data()), bytes.size(),
                           (std::string("@") + scriptPath).c_str());
}

void StartupScript::readKeys()
{
    // Raw reads only: a metamethod that raised an error here would be outside any protected call.
    lua_pushstring(luaState, "keys");
    lua_rawget(luaState, LUA_GLOBALSINDEX);
    std::vector<std::string> reports;
    if (lua_istable(luaState, -1)) {
        std::vector<game::KeyBindings::Request> requests;
        for (size_t place = 0; place < game::KeyBindings::actionCount; ++place) {
            const char* action = game::KeyBindings::actionName(place);
            lua_pushstring(luaState, action);
            lua_rawget(luaState, -2);
            if (lua_type(luaState, -1) == LUA_TSTRING)
                requests.push_back({action, lua_tostring(luaState, -1), ""});
            else if (!lua_isnil(luaState, -1))
                requests.push_back({action, "", std::string("a key name is a string, not a ") + luaL_typename(luaState, -1)});
            lua_pop(luaState, 1);
        }
        const std::vector<std::string> unknown = unknownNames(luaState, [](const std::string& name) {
            return game::KeyBindings::actionNamed(name) != game::KeyBindings::actionCount;
        });
        for (const std::string& name : unknown)
            requests.push_back({name, "", ""});
        reports = keyBindings.rebind(requests);
    } else if (!lua_isnil(luaState, -1)) {
        reports.push_back(std::string("keys is a ") + luaL_typename(luaState, -1) +
                          ", not a table; every action keeps its key");
    }
    lua_pop(luaState, 1);
    for (const std::string& line : reports)
        report(line);
    fflush(stderr);
}

void StartupScript::readBrightness()
{
    lua_pushstring(luaState, "brightness");
    lua_rawget(luaState, LUA_GLOBALSINDEX);
    std::string problem;
    if (lua_type(luaState, -1) == LUA_TNUMBER) {
        const double value = lua_tonumber(luaState, -1);
        // Written so that NaN fails the test too.
        if (value >= minBrightness && value <= maxBrightness) {
            brightness = static_cast<float>(value);
        } else {
            char text[64];
            snprintf(text, sizeof text, "%g is outside %g to %g", std::isnan(value) ? std::fabs(value) : value,
                     double{minBrightness}, double{maxBrightness});
            problem = text;
        }
    } else if (!lua_isnil(luaState, -1)) {
        problem = std::string("a brightness is a number, not a ") + luaL_typename(luaState, -1);
    }
    lua_pop(luaState, 1);
    if (!problem.empty()) {
        report("brightness: " + problem + "; the picture keeps brightness 1");
        fflush(stderr);
    }
}

void StartupScript::readSound()
{
    lua_pushstring(luaState, "sound");
    lua_rawget(luaState, LUA_GLOBALSINDEX);
    const std::string keeps = "; the volume stays " + CommandLine::shortNumber(soundVolume);
    std::vector<std::string> reports;
    if (lua_istable(luaState, -1)) {
        const std::vector<std::string> unknown =
            unknownNames(luaState, [](const std::string& name) { return name == "volume"; });
        lua_pushstring(luaState, "volume");
        lua_rawget(luaState, -2);
        if (lua_type(luaState, -1) == LUA_TNUMBER) {
            const double volume = lua_tonumber(luaState, -1);
            if (volume >= 0.0 && volume <= 1.0)
                soundVolume = static_cast<float>(volume);
            else
                reports.push_back("sound.volume: " + (volume == volume ? CommandLine::shortNumber(volume) : "nan") +
                                  " is not between 0 and 1" + keeps);
        } else if (!lua_isnil(luaState, -1)) {
            reports.push_back(std::string("sound.volume: a volume is a number, not a ") + luaL_typename(luaState, -1) +
                              keeps);
        }
        lua_pop(luaState, 1);
        for (const std::string& name : unknown)
            reports.push_back("sound." + name + ": no such setting (the one setting is volume)");
    } else if (!lua_isnil(luaState, -1)) {
        reports.push_back(std::string("sound is a ") + luaL_typename(luaState, -1) + ", not a table" + keeps);
    }
    lua_pop(luaState, 1);
    for (const std::string& line : reports)
        report(line);
    fflush(stderr);
}

void StartupScript::close()
{
    if (!luaState)
        return;
    // A finalizer that loops at close is stopped by the same clock as the script.
    LuaBudget::startClock(luaState, scriptSeconds, overTime);
    {
        const ScriptWatchdog watchdog(stuckSeconds, stuck);
        lua_close(luaState);
    }
    luaState = nullptr;
    fputs("\n", stderr);
    fflush(stderr);
}
