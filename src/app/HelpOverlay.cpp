// Writing the help overlay's list of keys from the bindings.
#include "app/HelpOverlay.h"

#include "cli/CommandLine.h"
#include "game/KeyBindings.h"
#include "gui/BitmapFont.h"
#include "gui/Hud.h"
#include "gui/OverlayPlacement.h"
#include "gui/TextLabel.h"
#include "platform/WindowSize.h"

#include <cmath>

namespace {

const float panelWidth = 460.0f;
const float margin = 24.0f;
// Measured from the text's left edge, not the panel's: the keys start 24 + 220 = 244 pixels in,
// which leaves them 192 before the right margin.
const float keyColumn = 220.0f;
const size_t titleLines = 2;

// What each action does, in the order of the actions: the script's short names "left" and "right" would read as
// turns beside "turn left" and "turn right", so the moves say that they step, as the README's table does.
const char* const actionUses[] = {"step forward", "step back", "step left", "step right", "turn left",
                                  "turn right", "dismiss", "cast", "end light", "quit"};
static_assert(sizeof actionUses / sizeof actionUses[0] == game::KeyBindings::actionCount, "one use for each action");

}

// The labels are owned here and children holds plain pointers to them. Position and text are set
// apart: centreOn moves each label with the text it has, and showKeys changes the text where the
// label stands.
HelpOverlay::HelpOverlay(gui::Hud& hud, const BitmapFont& font)
    : Control(*hud.shadeQuad)
    , title(std::make_unique<gui::TextLabel>(*hud.blankQuad, font))
    , uses(std::make_unique<gui::TextLabel>(*hud.blankQuad, font))
    , keys(std::make_unique<gui::TextLabel>(*hud.blankQuad, font))
{
    // Must match what showKeys writes: a line for each action, the blank one, and a line for each
    // fixed key. A line added there but not here would run into the bottom margin.
    const size_t lines = titleLines + game::KeyBindings::actionCount + 1 + game::KeyBindings::fixedKeyCount;
    panelHeight = static_cast<float>(lines * BitmapFont::lineHeight) + 2.0f * margin;
    title->setText(std::string("dungeon ") + CommandLine::version() + ": the keys\n(F1 hides this list)", 0, 0);
    children = {title.get(), uses.get(), keys.get()};
    centreOn(static_cast<float>(platform::windowWidth) * 0.5f, static_cast<float>(platform::windowHeight) * 0.5f);
    showKeys(game::KeyBindings());
}

// Defined here because the header only declares gui::TextLabel, and unique_ptr needs the complete
// type to delete it.
HelpOverlay::~HelpOverlay() = default;

void HelpOverlay::centreOn(float x, float y)
{
    const float left = std::round(x - panelWidth * 0.5f);
    const float top = std::round(y - panelHeight * 0.5f);
    gui::OverlayPlacement::placeBox(*this, left, top, panelWidth, panelHeight);
    const int32_t textLeft = static_cast<int32_t>(left + margin);
    const int32_t textTop = static_cast<int32_t>(top + margin);
    title->setText(title->getText(), textLeft, textTop);
    const int32_t listTop = textTop + static_cast<int32_t>(titleLines) * BitmapFont::lineHeight;
    // Placed here; showKeys only changes the text.
    uses->setText(uses->getText(), textLeft, listTop);
    keys->setText(keys->getText(), textLeft + static_cast<int32_t>(keyColumn), listTop);
}

void HelpOverlay::showKeys(const game::KeyBindings& bindings)
{
    std::string useColumn;
    std::string keyColumnText;
    for (size_t action = 0; action < game::KeyBindings::actionCount; ++action) {
        useColumn += std::string(actionUses[action]) + "\n";
        keyColumnText += game::KeyBindings::keyName(bindings.keys[action]) + "\n";
    }
    // A blank line parts the keys a script may move from those it may not.
    useColumn += "\n";
    keyColumnText += "\n";
    for (const game::KeyBindings::FixedKey& fixed : game::KeyBindings::fixedKeys) {
        useColumn += std::string(fixed.use) + "\n";
        keyColumnText += game::KeyBindings::keyName(fixed.key);
        if (fixed.alsoOn)
            keyColumnText += std::string(" or ") + fixed.alsoOn;
        keyColumnText += "\n";
    }
    uses->setText(useColumn, uses->getX(), uses->getY());
    keys->setText(keyColumnText, keys->getX(), keys->getY());
}
