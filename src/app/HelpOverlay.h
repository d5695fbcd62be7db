// The help overlay: the program's name, every action with the key it is on now, and the keys no binding can take.
#pragma once

#include "gui/Control.h"

#include <memory>
#include <string>

class BitmapFont;

namespace game {
class KeyBindings;
}

namespace gui {
class Hud;
class TextLabel;
}

class HelpOverlay : public gui::Control {
public:
    HelpOverlay(gui::Hud& hud, const BitmapFont& font);
    ~HelpOverlay() override;

    // Lists the keys of these bindings; called again whenever the bindings change.
    void showKeys(const game::KeyBindings& bindings);
    // The two columns as they are on screen, line by line.
    const std::string& getUses() const;
    const std::string& getKeys() const;

private:
    std::unique_ptr<gui::TextLabel> title;
    std::unique_ptr<gui::TextLabel> uses;
    std::unique_ptr<gui::TextLabel> keys;
};
