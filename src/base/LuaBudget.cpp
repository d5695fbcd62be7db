// The counting allocator and the clock hook shared by every Lua state of the program.
#include "base/LuaBudget.h"

#include <chrono>
#include <cstdlib>
#include <lua.hpp>

namespace {

// Instructions between two looks at the clock: rare enough to cost nothing, often enough that the instructions
// between two looks, each of which works on at most one block, end in time.
constexpr int instructionsPerLook = 1000;

using Clock = std::chrono::steady_clock;

Clock::time_point deadline;
const char* overTime = "";

void watchClock(lua_State* state, lua_Debug*)
{
    LuaBudget::lookAtClock(state);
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
    lua_sethook(state, watchClock, LUA_MASKCOUNT | LUA_MASKCALL, instructionsPerLook);
}

void LuaBudget::lookAtClock(lua_State* state)
{
    if (Clock::now() < deadline)
        return;
    lua_sethook(state, watchClock, LUA_MASKCOUNT | LUA_MASKCALL, 1);
    lua_pushstring(state, overTime);
    lua_error(state);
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
    if (newSize > oldSize) {
        const size_t growth = newSize - oldSize;
        Refusal refusal = Refusal::none;
        if (budget.used + growth > budget.limit)
            refusal = Refusal::memory;
        else if (newSize > budget.largestBlock)
            refusal = Refusal::block;
        else if (budget.built + growth > budget.buildLimit)
            refusal = Refusal::built;
        if (refusal != Refusal::none) {
            budget.refusal = refusal;
            return nullptr;
        }
        budget.built += growth;
    }
    void* grown = realloc(block, newSize);
    if (grown != nullptr)
        budget.used = budget.used - oldSize + newSize;
    return grown;
}
