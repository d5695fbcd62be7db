// The help overlay: the program's name, every action with the key it is on now, and the keys no binding can take.
#pragma once

#include "gui/Control.h"

#include <memory>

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

    // Puts the panel's centre at (x, y) window pixels, its corner on a whole pixel.
    void centreOn(float x, float y);
    // Lists the keys of these bindings; called again whenever the bindings change.
    void showKeys(const game::KeyBindings& bindings);
    // The title and the two columns, what each action or fixed key is for and its key, line by line.
    const gui::TextLabel& getTitle() const { return *title; }
    const gui::TextLabel& getUses() const { return *uses; }
    const gui::TextLabel& getKeys() const { return *keys; }

private:
    float panelHeight = 0.0f;
    std::unique_ptr<gui::TextLabel> title;
    std::unique_ptr<gui::TextLabel> uses;
    std::unique_ptr<gui::TextLabel> keys;
};
