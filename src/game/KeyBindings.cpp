// Checks the keys a start-up script asks for: known actions, known keys, one action a key.
#include "game/KeyBindings.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>

namespace game {

namespace {

// One key for each place in KeyBindings::actions, in the same order: the first, W, is Forward's
// and the last, Escape, is Quit's. Reordering one array without the other would move the defaults
// to other actions.
const int32_t defaultKeys[KeyBindings::actionCount] = {
    SDLK_w, SDLK_s, SDLK_q, SDLK_e, SDLK_a, SDLK_d, SDLK_RETURN, SDLK_l, SDLK_k, SDLK_ESCAPE,
};

// A command outside the actions, such as Wait, gives actionCount, one past the last key, so
// callers that index keys with the result must pass one of the actions.
size_t placeOf(level::Command command)
{
    return static_cast<size_t>(std::find(std::begin(KeyBindings::actions), std::end(KeyBindings::actions), command) -
                               std::begin(KeyBindings::actions));
}

}

// No binding may take these: the program and the scene act on them whatever the bindings say.
const KeyBindings::FixedKey KeyBindings::fixedKeys[fixedKeyCount] = {
    {SDLK_F12, "screenshot", "takes screenshots", nullptr},
    {SDLK_m, "map", "shows the map", nullptr},
    {SDLK_F1, "help", "shows the help", nullptr},
    {SDLK_p, "pause", "pauses the walk", nullptr},
    {SDLK_F11, "fullscreen", "switches fullscreen", "alt+return"},
};

KeyBindings::KeyBindings()
{
    std::copy(std::begin(defaultKeys), std::end(defaultKeys), keys);
}

size_t KeyBindings::actionNamed(const std::string& name)
{
    for (size_t action = 0; action < actionCount; ++action)
        if (name == actionName(action))
            return action;
    return actionCount;
}

int32_t& KeyBindings::key(level::Command command)
{
    return keys[placeOf(command)];
}

int32_t KeyBindings::key(level::Command command) const
{
    return keys[placeOf(command)];
}

const KeyBindings::FixedKey* KeyBindings::fixedKeyOf(int32_t key)
{
    // The result points into the static table, so it stays valid however long the caller keeps it.
    for (const FixedKey& fixed : fixedKeys)
        if (fixed.key == key)
            return &fixed;
    return nullptr;
}

std::string KeyBindings::keyName(int32_t key)
{
    // SDL may reuse its buffer on the next call, so the name is copied at once.
    std::string name = SDL_GetKeyName(key);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Entries are taken in order, so the last one for an action decides, even when it is refused after
// an earlier one was accepted. Actions without an entry enter the clash check with the key they
// have.
std::vector<std::string> KeyBindings::rebind(const std::vector<Request>& requests)
{
    std::vector<std::string> reports;
    // Marks the actions whose present key came from an entry; the clash check below uses it to
    // decide which side gives way.
    bool chosen[actionCount] = {};
    const auto keepsDefault = [&](size_t action, const std::string& why) {
        reports.push_back(std::string("keys.") + actionName(action) + ": " + why + "; " + actionName(action) +
                          " keeps " + keyName(defaultKeys[action]));
        keys[action] = defaultKeys[action];
        chosen[action] = false;
    };

    for (const Request& request : requests) {
        const size_t action = actionNamed(request.action);
        if (action == actionCount) {
            std::string known;
            for (size_t listed = 0; listed < actionCount; ++listed)
                known += std::string(known.empty() ? "" : ", ") + actionName(listed);
            // No binding changes here, and the report quotes the entry's own text because there is
            // no action to take a name from.
            reports.push_back("keys." + request.action + ": no such action (the actions are " + known + ")");
            continue;
        }
        if (!request.problem.empty()) {
            keepsDefault(action, request.problem);
            continue;
        }
        const int32_t key = SDL_GetKeyFromName(request.key.c_str());
        if (key == SDLK_UNKNOWN)
            keepsDefault(action, "no key is named \"" + request.key + "\"");
        else if (const FixedKey* fixed = fixedKeyOf(key))
            keepsDefault(action, keyName(key) + " " + fixed->refusal);
        else {
            keys[action] = key;
            chosen[action] = true;
        }
    }

    // Two actions on one key: the entry that asked for it goes back to its default, which may free or take
    // another key in turn, so the check runs until no key is shared. The defaults share none, so it ends.
    for (bool shared = true; shared;) {
        shared = false;
        for (size_t first = 0; first < actionCount && !shared; ++first) {
            for (size_t second = first + 1; second < actionCount && !shared; ++second) {
                if (keys[first] != keys[second])
                    continue;
                shared = true;
                // The later action gives way if its key was asked for, otherwise the earlier one
                // does. With Forward and Right both asking for E, Right is refused first, but E is
                // its default; the next pass finds Right unchosen and sends Forward back to W.
                const size_t refused = chosen[second] ? second : first;
                const size_t other = refused == second ? first : second;
                // The message is built before the call resets the key, so it names the contested
                // key and not the default.
                keepsDefault(refused, keyName(keys[refused]) + " is " + actionName(other) + "'s key too");
            }
        }
    }
    return reports;
}

}
