// Runs the start-up script and reports what went wrong with it.
#include "app/StartupScript.h"

#include <cstdio>
#include <lua.hpp>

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

void StartupScript::close()
{
    if (!luaState)
        return;
    lua_close(luaState);
    luaState = nullptr;
    fputs("\n", stderr);
    fflush(stderr);
}
