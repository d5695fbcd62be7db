// Laying out the player's messages for the drawable and placing the glitter of its spell.
#include "app/PlayerView.h"

#include "gui/BitmapFont.h"
#include "particles/GlitterEffect.h"
#include "platform/WindowSize.h"

#include <algorithm>
#include <cstring>

namespace {

// Room for the messages of a few tiles and their hints, so that showing them allocates nothing more.
const size_t textsOnDisplay = 16;

}

PlayerView::PlayerView(BitmapFont& messageFont, GlitterEffect& spellGlitter)
    : font(messageFont)
    , glitter(spellGlitter)
    , drawableWidth(platform::windowWidth)
    , drawableHeight(platform::windowHeight)
{
    onDisplay.reserve(textsOnDisplay);
}

void PlayerView::show(std::vector<game::PlayerEvent>& events)
{
    for (const game::PlayerEvent& event : events) {
        switch (event.kind) {
        case game::PlayerEvent::MessageShown:
        case game::PlayerEvent::HintShown:
            onDisplay.push_back(Shown{event.message, event.kind == game::PlayerEvent::HintShown});
            layOut(onDisplay.back());
            break;
        case game::PlayerEvent::MessagesDismissed:
            onDisplay.clear();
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

void PlayerView::fitTo(int32_t width, int32_t height)
{
    if (width == drawableWidth && height == drawableHeight)
        return;
    drawableWidth = width;
    drawableHeight = height;
    font.releaseLaidOutText();
    for (const Shown& shown : onDisplay)
        layOut(shown);
}

void PlayerView::layOut(const Shown& shown)
{
    const MessageEntry& message = *shown.message;
    // The overlay is drawn from the drawable's lower-left corner in the start size's pixels, so the drawable's top
    // stands this far down in them.
    const int64_t top = platform::windowHeight - drawableHeight;
    const int32_t x = static_cast<int32_t>(int64_t{message.x} * drawableWidth / platform::windowWidth);
    const int32_t y = static_cast<int32_t>(top + int64_t{message.y} * drawableHeight / platform::windowHeight);
    if (!shown.hint) {
        font.layoutText(message.text, x, y);
        return;
    }
    const char* end = message.text + std::strlen(message.text);
    const int32_t lines = 1 + static_cast<int32_t>(std::count(message.text, end, '\n'));
    font.layoutText(dismissHint, x, y + lines * BitmapFont::lineHeight);
}
