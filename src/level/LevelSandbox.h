// The level file's sandbox: Lua 5.1 with only what a level may use, run within the level's time and memory budget.
#pragma once

#include "base/LuaBudget.h"

#include <memory>
#include <string>
#include <vector>

struct lua_State;

namespace level {

class LevelSandbox {
public:
    LevelSandbox();

    // Runs the level's text, named by name in the lines; true when it ran to its end, with the list of the entries
    // it declared on the top of the stack. Otherwise one line in errors says why.
    bool run(const std::string& name, const std::string& text, std::vector<std::string>& errors);

    // The state the entries are read from; once the level has run, reading them may take a small allowance more.
    lua_State* state() const { return luaState.get(); }

private:
    struct Close {
        void operator()(lua_State* state) const;
    };

    // The budget the state allocates through, made before it and so given up after it.
    LuaBudget memory;
    std::unique_ptr<lua_State, Close> luaState;
};

} // namespace level
