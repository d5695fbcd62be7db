// The messages a tile shows when the player arrives on it, in the order added.
#pragma once

#include "game/MessageEntry.h"

#include <vector>

class MessageList {
public:
    // Every message starts at the same left edge; only its height varies.
    static constexpr int32_t messageX = 320;

    std::vector<MessageEntry> messages;

    void addMessage(const char* text, int32_t y);
};
