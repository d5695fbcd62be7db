// The names of the commands, by their codes.
#include "level/Command.h"

namespace level {

namespace {

// Turns command codes into names and back through one table indexed by code, so the entries must
// stand in the order of the enum's values.
const char* const names[commandCount] = {
    "forward", "back", "turn_left", "turn_right", "left", "right", "dismiss", "cast", "end_light", "wait", "quit",
};

}

const char* commandName(Command command)
{
    return names[command];
}

bool routeCommandNamed(const std::string& name, Command& command)
{
    // Stopping at routeCommandCount keeps "quit" out; command is left untouched when no name
    // matches.
    for (size_t code = 0; code < routeCommandCount; ++code) {
        if (name == names[code]) {
            command = static_cast<Command>(code);
            return true;
        }
    }
    return false;
}

std::string routeCommandList()
{
    std::string list;
    for (size_t code = 0; code < routeCommandCount; ++code)
        list += std::string(code == 0 ? "" : code + 1 == routeCommandCount ? " and " : ", ") + names[code];
    return list;
}

} // namespace level
