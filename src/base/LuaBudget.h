// The memory and time a Lua state may take: its allocator counts against a cap, its hook stops it at a deadline.
#pragma once

#include <cstddef>
#include <cstdint>

struct lua_State;

class LuaBudget {
public:
    // Refuses any allocation that would take the state past memoryLimit bytes.
    explicit LuaBudget(size_t memoryLimit);

    // A new state allocating through this budget, which must outlive it; null when even that fails.
    lua_State* newState();
    // From now on the state's running code fails with message once the seconds have passed, and keeps failing, so
    // that a pcall cannot swallow the stop and loop on. The clock is looked at every thousand instructions and at
    // every call, of Lua and C functions alike. One clock serves all states, since one script runs at a time.
    static void startClock(lua_State* state, int seconds, const char* message);
    // For C functions that loop: fails as the hook does once the deadline has passed.
    static void lookAtClock(lua_State* state);

    // Which of the limits below refused an allocation last.
    enum class Refusal { none, memory, block, built };

    size_t used = 0;
    size_t limit;
    // No one block may be larger, so that no single instruction of the script copies or compares more.
    size_t largestBlock = SIZE_MAX;
    // What all the blocks made over the state's life may come to, freed or not: the bytes its strings and tables
    // took as they were built. Once it is spent, every allocation that grows is refused.
    size_t buildLimit = SIZE_MAX;
    size_t built = 0;
    Refusal refusal = Refusal::none;

private:
    static void* allocate(void* budget, void* block, size_t oldSize, size_t newSize);
};
