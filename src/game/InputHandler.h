// The key bindings: released keys become the player's operations, and Escape asks the loop to end.
#pragma once

#include "game/KeyBindings.h"

#include <SDL.h>
#include <cstdint>

namespace game {

class Player;

class InputHandler {
public:
    // Every action on its default key.
    explicit InputHandler(Player* player);

    // Acts on the key of a key release; every other event is ignored.
    void handleKeyUp(const SDL_Event& event);
    // Puts every action on the key the bindings give it.
    void bindKeys(const KeyBindings& bindings);
    KeyBindings boundKeys() const;

    bool quitRequested = false;
    int32_t keyQuit;
    int32_t keyForward;
    int32_t keyBackward;
    int32_t keyTurnLeft;
    int32_t keyTurnRight;
    int32_t keyStrafeLeft;
    int32_t keyStrafeRight;
    int32_t keyDismiss;
    int32_t keySpell;
    int32_t keyEndLight;
    Player* player;
};

}
