// The HUD's compass: a needle that points north as the eye turns, and a caption under it with the way the eye faces.
#pragma once

#include "gui/Control.h"

#include <memory>

class BitmapFont;

namespace gui {

class Hud;
class TextLabel;

class Compass : public Control {
public:
    // A square box of side pixels with its top-left corner at (left, top).
    Compass(Hud& hud, const BitmapFont& font, float left, float top, float side);
    ~Compass() override;

    // Puts the box's top-left corner at (left, top), needle, letters and all.
    void moveTo(float left, float top);
    // The eye's yaw in degrees, growing as it turns right; yaw 0 faces north, +Z.
    void setHeading(float yawDegrees);
    // "facing N", "facing E", "facing S" or "facing W": the nearest of the four ways to the yaw.
    static const char* facingCaption(float yawDegrees);
    const TextLabel& getNorth() const { return *north; }
    const TextLabel& getFacing() const { return *facing; }

private:
    float left;
    float top;
    float side;
    float heading = 0.0f;
    std::unique_ptr<Control> needle;
    std::unique_ptr<TextLabel> north;
    std::unique_ptr<TextLabel> facing;
};

}
