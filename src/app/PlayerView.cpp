// Laying out the player's messages and placing the glitter of its spell.
#include "app/PlayerView.h"

#include "gui/BitmapFont.h"
#include "particles/GlitterEffect.h"

#include <algorithm>
#include <cstring>

PlayerView::PlayerView(BitmapFont& messageFont, GlitterEffect& spellGlitter)
    : font(messageFont)
    , glitter(spellGlitter)
{
}

void PlayerView::show(std::vector<game::PlayerEvent>& events)
{
    for (const game::PlayerEvent& event : events) {
        const MessageEntry* message = event.message;
        switch (event.kind) {
        case game::PlayerEvent::MessageShown:
            font.layoutText(message->text, message->x, message->y);
            break;
        case game::PlayerEvent::HintShown: {
            const char* end = message->text + std::strlen(message->text);
            const int32_t lines = 1 + static_cast<int32_t>(std::count(message->text, end, '\n'));
            font.layoutText(dismissHint, message->x, message->y + lines * BitmapFont::lineHeight);
            break;
        }
        case game::PlayerEvent::MessagesDismissed:
            font.releaseLaidOutText();
            break;
        case game::PlayerEvent::SpellCast:
            glitter.placeAt(event.spot.x, event.spot.y, event.spot.z);
            glitter.active = true;
            break;
        case game::PlayerEvent::SpellEnded:
            glitter.active = false;
            break;
        }
    }
    events.clear();
}
