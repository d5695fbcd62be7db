// The memory and time a Lua state may take: its allocator counts against a cap, its hook stops it at a deadline.
#pragma once

#include <cstddef>

struct lua_State;

class LuaBudget {
public:
    // Refuses any allocation that would take the state past memoryLimit bytes.
    explicit LuaBudget(size_t memoryLimit);

    // A new state allocating through this budget, which must outlive it; null when even that fails.
    lua_State* newState();
    // From now on the state's running code fails with message once the seconds have passed, and keeps failing, so
    // that a pcall cannot swallow the stop and loop on. One clock serves all states, since one script runs at a time.
    static void startClock(lua_State* state, int seconds, const char* message);

    size_t used = 0;
    size_t limit;

private:
    static void* allocate(void* budget, void* block, size_t oldSize, size_t newSize);
};
