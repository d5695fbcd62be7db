// One thing the player did that the scene shows: a message put up or taken down, the spell's glitter lit or put out.
#pragma once

#include "game/MessageEntry.h"

#include <cstdint>
#include <glm/vec3.hpp>

namespace game {

struct PlayerEvent {
    enum Kind : uint8_t {
        // A message of the cell reached goes on display and stays until a dismissal.
        MessageShown,
        // The hint that Enter dismisses goes under the message; only where the rules show messages once.
        HintShown,
        // Every message on display goes, whether any showed or not.
        MessagesDismissed,
        // The spell was cast: its glitter starts afresh at the spot and sparkles until the casting ends.
        SpellCast,
        // The casting is over: the glitter goes out.
        SpellEnded,
    };

    Kind kind = MessageShown;
    // The message shown, or the one the hint goes under; the dungeon owns it.
    const MessageEntry* message = nullptr;
    // Where the glitter of a spell cast starts, in world units.
    glm::vec3 spot = glm::vec3(0.0f);
};

}
