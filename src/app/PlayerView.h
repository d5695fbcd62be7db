// What the player tells, shown: its messages laid out on the font where the drawable's size puts them, and its
// spell's glitter placed and put out.
#pragma once

#include "game/PlayerEvent.h"

#include <cstdint>
#include <vector>

class BitmapFont;
class GlitterEffect;

class PlayerView {
public:
    // Shown under a tile's messages while they block, where the rules show messages once.
    static constexpr const char* dismissHint = "Enter \xE2\x86\xB5";

    // Lays out for a drawable of the start size until fitTo says otherwise.
    PlayerView(BitmapFont& font, GlitterEffect& glitter);

    // Shows the events in their order, so that the glitter draws its random numbers as the spells were cast, and
    // empties the list, which keeps its room.
    void show(std::vector<game::PlayerEvent>& events);
    // Places the messages for a drawable of this size, those on display now and those shown later. A message keeps
    // its place in the drawable as the level gives it for the 1280 x 800 window; the text keeps the font's size.
    void fitTo(int32_t width, int32_t height);

private:
    // One laid-out text: a message, or the hint under one.
    struct Shown {
        const MessageEntry* message;
        bool hint;
    };

    void layOut(const Shown& shown);

    BitmapFont& font;
    GlitterEffect& glitter;
    int32_t drawableWidth;
    int32_t drawableHeight;
    // What is on display, in the order it was laid out, to be laid out again at another size.
    std::vector<Shown> onDisplay;
};
