// What the player tells, shown: its messages laid out on the font and its spell's glitter placed and put out.
#pragma once

#include "game/PlayerEvent.h"

#include <vector>

class BitmapFont;
class GlitterEffect;

class PlayerView {
public:
    // Shown under a tile's messages while they block, where the rules show messages once.
    static constexpr const char* dismissHint = "Enter \xE2\x86\xB5";

    PlayerView(BitmapFont& font, GlitterEffect& glitter);

    // Shows the events in their order, so that the glitter draws its random numbers as the spells were cast, and
    // empties the list, which keeps its room.
    void show(std::vector<game::PlayerEvent>& events);

private:
    BitmapFont& font;
    GlitterEffect& glitter;
};
