// Matches a released key against the bindings in their fixed order.
#include "game/InputHandler.h"

#include "game/Player.h"

namespace game {

namespace {

// Where each action of the bindings keeps its key.
int32_t InputHandler::* const keyFields[KeyBindings::actionCount] = {
    &InputHandler::keyForward, &InputHandler::keyBackward, &InputHandler::keyStrafeLeft, &InputHandler::keyStrafeRight,
    &InputHandler::keyTurnLeft, &InputHandler::keyTurnRight, &InputHandler::keyDismiss, &InputHandler::keySpell,
    &InputHandler::keyEndLight, &InputHandler::keyQuit,
};

}

InputHandler::InputHandler(Player* controlled)
    : player(controlled)
{
    bindKeys(KeyBindings());
}

void InputHandler::bindKeys(const KeyBindings& bindings)
{
    for (size_t action = 0; action < KeyBindings::actionCount; ++action)
        this->*keyFields[action] = bindings.keys[action];
}

KeyBindings InputHandler::boundKeys() const
{
    KeyBindings bindings;
    for (size_t action = 0; action < KeyBindings::actionCount; ++action)
        bindings.keys[action] = this->*keyFields[action];
    return bindings;
}

void InputHandler::handleKeyUp(const SDL_Event& event)
{
    // Keys act on release only; a press or any other event must not reach the player.
    if (event.type != SDL_KEYUP)
        return;

    const int32_t key = event.key.keysym.sym;
    if (key == keyQuit)
        quitRequested = true;
    else if (key == keyForward)
        player->moveForward();
    else if (key == keyBackward)
        player->moveBackward();
    else if (key == keyStrafeLeft)
        player->strafeLeft();
    else if (key == keyStrafeRight)
        player->strafeRight();
    else if (key == keyTurnLeft)
        player->turnLeft();
    else if (key == keyTurnRight)
        player->turnRight();
    else if (key == keyDismiss)
        player->dismissMessage();
    else if (key == keySpell)
        player->castSpell();
    else if (key == keyEndLight)
        player->endSpellLight();
}

}
