// The counting allocator and the clock hook shared by every Lua state of the program.
#include "base/LuaBudget.h"

#include <chrono>
#include <cstdlib>
#include <lua.hpp>

namespace {

// Instructions between two looks at the clock: rare enough to cost nothing, often enough to stop in time.
constexpr int instructionsPerLook = 10000;

using Clock = std::chrono::steady_clock;

Clock::time_point deadline;
const char* overTime = "";

void watchClock(lua_State* state, lua_Debug*)
{
    if (Clock::now() < deadline)
        return;
    lua_sethook(state, watchClock, LUA_MASKCOUNT, 1);
    lua_pushstring(state, overTime);
    lua_error(state);
}

} // namespace

LuaBudget::LuaBudget(size_t memoryLimit)
    : limit(memoryLimit)
{
}

lua_State* LuaBudget::newState()
{
    return lua_newstate(allocate, this);
}

void LuaBudget::startClock(lua_State* state, int seconds, const char* message)
{
    deadline = Clock::now() + std::chrono::seconds(seconds);
    overTime = message;
    lua_sethook(state, watchClock, LUA_MASKCOUNT, instructionsPerLook);
}

// Lua reports a refusal as "not enough memory".
void* LuaBudget::allocate(void* data, void* block, size_t oldSize, size_t newSize)
{
    LuaBudget& budget = *static_cast<LuaBudget*>(data);
    if (newSize == 0) {
        free(block);
        budget.used -= oldSize;
        return nullptr;
    }
    if (newSize > oldSize && budget.used + (newSize - oldSize) > budget.limit)
        return nullptr;
    void* grown = realloc(block, newSize);
    if (grown != nullptr)
        budget.used = budget.used - oldSize + newSize;
    return grown;
}
