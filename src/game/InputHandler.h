// The key bindings: released keys become the player's operations, and Escape asks the loop to end.
#pragma once

#include <SDL.h>
#include <cstdint>

namespace game {

class Player;

class InputHandler {
public:
    explicit InputHandler(Player* player);

    // Acts on the key of a key release; every other event is ignored.
    void handleKeyUp(const SDL_Event& event);

    bool quitRequested = false;
    int32_t keyQuit = SDLK_ESCAPE;
    int32_t keyForward = SDLK_w;
    int32_t keyBackward = SDLK_s;
    int32_t keyTurnLeft = SDLK_a;
    int32_t keyTurnRight = SDLK_d;
    int32_t keyStrafeLeft = SDLK_q;
    int32_t keyStrafeRight = SDLK_e;
    int32_t keyDismiss = SDLK_RETURN;
    int32_t keySpell = SDLK_l;
    int32_t keyEndLight = SDLK_k;
    Player* player;
};

}
