// The keys of the ten actions, the commands that keys give, by the names that the start-up script and walk recordings
// give them.
#pragma once

#include "level/Command.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

class KeyBindings {
public:
    static constexpr size_t actionCount = 10;
    // The commands that keys give, in the order that the script's messages, the help and the recordings list them.
    static constexpr level::Command actions[actionCount] = {
        level::Command::Forward,  level::Command::Back,      level::Command::Left,    level::Command::Right,
        level::Command::TurnLeft, level::Command::TurnRight, level::Command::Dismiss, level::Command::Cast,
        level::Command::EndLight, level::Command::Quit,
    };
    // The name of the action at this place in the order, the name of its command.
    static const char* actionName(size_t action) { return level::commandName(actions[action]); }

    // One entry of the script's table: the action's name and the key's name, or why the value names no key.
    struct Request {
        std::string action;
        std::string key;
        std::string problem;
    };

    // A key that no action may take, what it is for, and why a binding to it is refused.
    struct FixedKey {
        int32_t key;
        const char* use;
        const char* refusal;
        // Another way to the same, shown beside the key; null for none.
        const char* alsoOn;
    };
    static constexpr size_t fixedKeyCount = 5;
    static const FixedKey fixedKeys[fixedKeyCount];
    // The fixed key of this key code, or null.
    static const FixedKey* fixedKeyOf(int32_t key);

    // Every action on its default key.
    KeyBindings();

    // Takes the requested keys. A refused entry keeps its default and gets one line saying why.
    std::vector<std::string> rebind(const std::vector<Request>& requests);

    // The place in the order of the action of this name, or actionCount when there is none.
    static size_t actionNamed(const std::string& name);
    // SDL's name of a key in lower case, as the script writes it.
    static std::string keyName(int32_t key);

    // The key of the command; the command must be one of the actions.
    int32_t& key(level::Command command);
    int32_t key(level::Command command) const;

    // In the order of actions.
    int32_t keys[actionCount];
};

}
