// A bar on the HUD that empties as a time runs out, with its name beside it.
#pragma once

#include "gui/Control.h"

#include <memory>

class BitmapFont;

namespace gui {

class Hud;
class TextLabel;

class TimeBar : public Control {
public:
    // The bar's frame is width × height pixels with its top-left corner at (left, top); the name stands to its left.
    TimeBar(Hud& hud, const BitmapFont& font, const char* name, float left, float top, float width, float height);
    ~TimeBar() override;

    // Puts the frame's top-left corner at (left, top), with the fill and the name.
    void moveTo(float left, float top);
    // The part of the time still left, 0 to 1; values outside are held to the ends.
    void setFraction(float fraction);
    float getFraction() const { return shown; }

private:
    float left;
    float top;
    float width;
    float height;
    float shown = -1.0f;
    std::unique_ptr<Control> fill;
    std::unique_ptr<TextLabel> label;
};

}
