// Matches a key against the bindings in their fixed order; under the free walk's rules also times the held keys.
#include "game/InputHandler.h"

namespace game {

namespace {

// Where the handler keeps the key of each action of the bindings.
const std::pair<level::Command, int32_t InputHandler::*> keyFields[KeyBindings::actionCount] = {
    {level::Command::Forward, &InputHandler::keyForward},   {level::Command::Back, &InputHandler::keyBackward},
    {level::Command::Left, &InputHandler::keyStrafeLeft},   {level::Command::Right, &InputHandler::keyStrafeRight},
    {level::Command::TurnLeft, &InputHandler::keyTurnLeft}, {level::Command::TurnRight, &InputHandler::keyTurnRight},
    {level::Command::Dismiss, &InputHandler::keyDismiss},   {level::Command::Cast, &InputHandler::keySpell},
    {level::Command::EndLight, &InputHandler::keyEndLight}, {level::Command::Quit, &InputHandler::keyQuit},
};

}

InputHandler::InputHandler(Player* controlled)
    : player(controlled)
{
    bindKeys(KeyBindings());
}

void InputHandler::bindKeys(const KeyBindings& bindings)
{
    for (const auto& [command, field] : keyFields)
        this->*field = bindings.key(command);
}

KeyBindings InputHandler::boundKeys() const
{
    KeyBindings bindings;
    for (const auto& [command, field] : keyFields)
        bindings.key(command) = this->*field;
    return bindings;
}

void InputHandler::handleKeyUp(const SDL_Event& event)
{
    // Keys act on release only; a press or any other event must not reach the player.
    if (event.type != SDL_KEYUP)
        return;

    const int32_t key = event.key.keysym.sym;
    const bool mayAct = !paused || key == keyQuit;
    // Walks played under the original rules lost every release in a pause but the quit key's.
    if (!mayAct && !player->rules.pauseEndsHolds())
        return;
    if (!player->rules.keysWait()) {
        if (mayAct)
            act(key);
        return;
    }
    for (size_t i = 0; i < heldCount; ++i) {
        HeldKey& entry = held[i];
        if (entry.key != key || entry.released)
            continue;
        if (entry.dropped)
            forget(i);
        else
            entry.released = true;
        return;
    }
    // A release whose press was never seen is a tap; with no room left to keep it, it acts at once.
    if (heldCount == maxHeldKeys) {
        if (mayAct)
            act(key);
        return;
    }
    held[heldCount++] = HeldKey{key, 0.0f, false, true, false};
}

void InputHandler::handleKeyDown(const SDL_Event& event)
{
    if (event.type != SDL_KEYDOWN || event.key.repeat != 0 || !player->rules.keysWait())
        return;
    const int32_t key = event.key.keysym.sym;
    // A key pressed again without a release in between lost that release somewhere; its old hold ends unacted.
    for (size_t i = 0; i < heldCount; ++i) {
        if (held[i].key == key && !held[i].released) {
            forget(i);
            break;
        }
    }
    if (heldCount < maxHeldKeys)
        held[heldCount++] = HeldKey{key, 0.0f, false, false, false};
}

void InputHandler::focusLost()
{
    for (size_t i = heldCount; i-- > 0;) {
        if (held[i].released)
            forget(i);
        else
            held[i].dropped = true;
    }
}

void InputHandler::update(float dt)
{
    // Those walks left every key as it stood until the pause was over.
    if (paused && !player->rules.pauseEndsHolds())
        return;
    for (size_t i = 0; i < heldCount;) {
        if (!held[i].released) {
            ++i;
            continue;
        }
        const HeldKey entry = held[i];
        forget(i);
        if (!entry.acted && (!paused || entry.key == keyQuit))
            act(entry.key);
    }
    if (paused)
        return;

    // The latest held movement key moves the player as soon as it is free, so a hold repeats at the step rate.
    HeldKey* latest = nullptr;
    level::Command code = level::Command::Forward;
    for (size_t i = 0; i < heldCount; ++i) {
        HeldKey& entry = held[i];
        if (entry.dropped || !movementOf(entry.key, code))
            continue;
        entry.seconds += dt;
        latest = &entry;
    }
    if (latest == nullptr || latest->seconds < holdSeconds || !movementOf(latest->key, code))
        return;
    if (player->moving || player->blocked || !player->commandQueue.empty())
        return;
    latest->acted = true;
    const uint32_t refusedBefore = player->refusedMoves;
    player->keyCommand(code);
    if (player->refusedMoves != refusedBefore)
        latest->seconds = holdSeconds - bumpSeconds;
}

void InputHandler::act(int32_t key)
{
    level::Command code = level::Command::Forward;
    if (key == keyQuit)
        quitRequested = true;
    else if (movementOf(key, code))
        player->keyCommand(code);
    else if (key == keyDismiss)
        player->dismissMessage();
    else if (key == keySpell && player->rules.castLeavesBlock())
        player->keyCommand(level::Command::Cast);
    else if (key == keySpell)
        player->castSpell();
    else if (key == keyEndLight)
        player->endSpellLight();
}

bool InputHandler::movementOf(int32_t key, level::Command& code) const
{
    const std::pair<int32_t, level::Command> moves[] = {
        {keyForward, level::Command::Forward},   {keyBackward, level::Command::Back},
        {keyStrafeLeft, level::Command::Left},   {keyStrafeRight, level::Command::Right},
        {keyTurnLeft, level::Command::TurnLeft}, {keyTurnRight, level::Command::TurnRight},
    };
    for (const auto& move : moves) {
        if (move.first == key) {
            code = move.second;
            return true;
        }
    }
    return false;
}

void InputHandler::forget(size_t index)
{
    for (size_t i = index + 1; i < heldCount; ++i)
        held[i - 1] = held[i];
    --heldCount;
}

}
