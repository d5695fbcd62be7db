// The player's commands: the codes a route stores and the player's queue runs, and the one table of their names that
// the level files, the start-up script's keys and the walk recordings use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace level {

// The codes are kept in routes and queues as numbers, so each keeps its value. Quit comes last: only a key gives it,
// and no route holds it.
enum Command : int32_t {
    Forward = 0,
    Back = 1,
    TurnLeft = 2,
    TurnRight = 3,
    Left = 4,
    Right = 5,
    Dismiss = 6,
    Cast = 7,
    EndLight = 8,
    Wait = 9,
    Quit = 10,
};

// Every command; a route holds the codes below routeCommandCount.
constexpr size_t commandCount = 11;
constexpr size_t routeCommandCount = 10;

// The command's name, as the files write it: "forward", "turn_left", "end_light".
const char* commandName(Command command);
// The command of this name that a route may hold; false when none has the name.
bool routeCommandNamed(const std::string& name, Command& command);
// The names of the route's commands as a sentence: "forward, back, ... end_light and wait".
std::string routeCommandList();

} // namespace level
