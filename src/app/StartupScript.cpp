// Runs the start-up script and reports what went wrong with it.
#include "app/StartupScript.h"

#include <algorithm>
#include <cstdio>
#include <lua.hpp>
#include <string>
#include <vector>

StartupScript::StartupScript()
    : luaState(luaL_newstate())
{
    luaL_openlibs(luaState);
}

StartupScript::~StartupScript()
{
    if (luaState)
        lua_close(luaState);
}

void StartupScript::run()
{
    int status = luaL_loadfile(luaState, "assets/lua/sample_script.lua");
    if (status == 0)
        status = lua_pcall(luaState, 0, LUA_MULTRET, 0);
    if (status == 0)
        return;

    const char* message = lua_tostring(luaState, -1);
    // A table or nil raised with error() has no text of its own; its type is all there is to tell.
    if (message)
        fprintf(stderr, "-- %s\n", message);
    else
        fprintf(stderr, "-- (error object is a %s value)\n", luaL_typename(luaState, -1));
    fflush(stderr);
    lua_settop(luaState, -2);
}

void StartupScript::readKeys()
{
    // Raw reads only: a metamethod that raised an error here would be outside any protected call.
    lua_pushstring(luaState, "keys");
    lua_rawget(luaState, LUA_GLOBALSINDEX);
    std::vector<std::string> reports;
    if (lua_istable(luaState, -1)) {
        std::vector<game::KeyBindings::Request> requests;
        for (const char* action : game::KeyBindings::actionNames) {
            lua_pushstring(luaState, action);
            lua_rawget(luaState, -2);
            if (lua_type(luaState, -1) == LUA_TSTRING)
                requests.push_back({action, lua_tostring(luaState, -1), ""});
            else if (!lua_isnil(luaState, -1))
                requests.push_back({action, "", std::string("a key name is a string, not a ") + luaL_typename(luaState, -1)});
            lua_pop(luaState, 1);
        }
        std::vector<std::string> unknown;
        for (lua_pushnil(luaState); lua_next(luaState, -2) != 0; lua_pop(luaState, 1)) {
            // A copy is turned into text, since lua_next needs the key itself unchanged.
            lua_pushvalue(luaState, -2);
            const char* text = lua_tostring(luaState, -1);
            const std::string name = text ? text : std::string("(a ") + luaL_typename(luaState, -1) + ")";
            lua_pop(luaState, 1);
            if (game::KeyBindings::actionNamed(name) == game::KeyBindings::actionCount)
                unknown.push_back(name);
        }
        // The table's own order changes with its contents; reports come in an order a reader can follow.
        std::sort(unknown.begin(), unknown.end());
        for (const std::string& name : unknown)
            requests.push_back({name, "", ""});
        reports = keyBindings.rebind(requests);
    } else if (!lua_isnil(luaState, -1)) {
        reports.push_back(std::string("keys is a ") + luaL_typename(luaState, -1) +
                          ", not a table; every action keeps its key");
    }
    lua_pop(luaState, 1);
    for (const std::string& report : reports)
        fprintf(stderr, "-- %s\n", report.c_str());
    fflush(stderr);
}

void StartupScript::close()
{
    if (!luaState)
        return;
    lua_close(luaState);
    luaState = nullptr;
    fputs("\n", stderr);
    fflush(stderr);
}
