// The keys of the ten actions, by the names that the start-up script and walk recordings give the actions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

class KeyBindings {
public:
    enum Action : size_t {
        Forward,
        Back,
        Left,
        Right,
        TurnLeft,
        TurnRight,
        Dismiss,
        Cast,
        EndLight,
        Quit,
    };
    static constexpr size_t actionCount = 10;
    // The script's names of the actions, in the order of Action.
    static const char* const actionNames[actionCount];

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

    // The action of this name, or actionCount when there is none.
    static size_t actionNamed(const std::string& name);
    // SDL's name of a key in lower case, as the script writes it.
    static std::string keyName(int32_t key);

    int32_t keys[actionCount];
};

}
