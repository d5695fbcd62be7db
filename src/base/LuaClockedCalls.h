// Lua 5.1's library functions that can loop in C without end, written again to look at the budget's clock as they go.
#pragma once

struct lua_State;

class LuaClockedCalls {
public:
    // Puts the clocked string.rep, table.insert and table.sort in place of the library's, which must be open. They
    // take what the library's take and give what they give, except that sort keeps equal items in their order.
    static void install(lua_State* state);
};
