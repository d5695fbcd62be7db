// The messages a tile shows when the player arrives on it, in the order added.
#include "game/MessageList.h"

void MessageList::addMessage(const char* text, int32_t y)
{
    messages.push_back(MessageEntry{text, messageX, y});
}
