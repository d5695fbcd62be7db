// The key bindings: released keys become the player's operations, and Escape asks the loop to end.
#pragma once

#include "game/KeyBindings.h"
#include "game/Player.h"

#include <SDL.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace game {

class InputHandler {
public:
    // How long a movement key must be held before the hold moves the player by itself; a shorter tap acts on its
    // release, as every key does.
    static constexpr float holdSeconds = 0.25f;
    // A hold that the walls refused tries again after as long as the step would have taken, so it bumps at the step
    // rate.
    static constexpr float bumpSeconds = 0.4f;
    static constexpr size_t maxHeldKeys = 8;

    // Every action on its default key.
    explicit InputHandler(Player* player);

    // Acts on the key of a key release; every other event is ignored. Where the player's rules let keys wait, the
    // release acts in the next update instead, so that a focus loss in the same drain can still take it back.
    void handleKeyUp(const SDL_Event& event);
    // A key going down; only where keys wait does it count, as the start of a hold.
    void handleKeyDown(const SDL_Event& event);
    // The window lost the keyboard: the keys held now and the releases not yet acted on are dropped unacted.
    void focusLost();
    // Acts on the frame's releases, then lets a held movement key move the player whenever it is free to move.
    // Paused, it runs all the same: the releases end their keys' holds unacted, and only the quit key acts.
    void update(float dt);
    // Puts every action on the key the bindings give it.
    void bindKeys(const KeyBindings& bindings);
    KeyBindings boundKeys() const;

    bool quitRequested = false;
    // While the walk is paused the keys still go down and up, so that a key let go in the pause is not held after it;
    // nothing but the quit key acts, and no hold moves the player.
    bool paused = false;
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

private:
    // One key from its press to the update after its release.
    struct HeldKey {
        int32_t key = 0;
        float seconds = 0.0f;
        // The hold has moved the player, so the release does nothing more.
        bool acted = false;
        bool released = false;
        // Held when the focus went; its release is not acted on.
        bool dropped = false;
    };

    // The action of the key, in the bindings' fixed order.
    void act(int32_t key);
    // False when the key is on no movement; otherwise its command.
    bool movementOf(int32_t key, level::Command& code) const;
    void forget(size_t index);

    std::array<HeldKey, maxHeldKeys> held;
    size_t heldCount = 0;
};

}
