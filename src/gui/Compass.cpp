// Turning the compass's needle with the eye.
#include "gui/Compass.h"

#include "gui/Hud.h"
#include "gui/OverlayPlacement.h"
#include "gui/TextLabel.h"

#include <cmath>
#include <glm/trigonometric.hpp>

namespace gui {

Compass::Compass(Hud& hud, const BitmapFont& font, float boxLeft, float boxTop, float boxSide)
    : Control(*hud.shadeQuad)
    , left(boxLeft)
    , top(boxTop)
    , side(boxSide)
    , needle(std::make_unique<Control>(*hud.redQuad))
    , north(std::make_unique<TextLabel>(*hud.blankQuad, font))
    , facing(std::make_unique<TextLabel>(*hud.blankQuad, font))
{
    OverlayPlacement::placeBox(*this, left, top, side, side);
    children.push_back(needle.get());
    children.push_back(north.get());
    children.push_back(facing.get());
    setHeading(0.0f);
}

Compass::~Compass() = default;

void Compass::setHeading(float yawDegrees)
{
    // North turns the other way from the eye: as the eye turns right, north swings to the left.
    const float needleDegrees = -yawDegrees;
    const float radius = side * 0.3f;
    const float centreX = left + side * 0.5f;
    const float centreY = top + side * 0.5f;
    const float towardsX = std::sin(glm::radians(needleDegrees));
    const float towardsY = -std::cos(glm::radians(needleDegrees));
    OverlayPlacement::placeTurnedBar(*needle, centreX + towardsX * radius * 0.4f, centreY + towardsY * radius * 0.4f,
                                     3.0f, radius * 0.8f, needleDegrees);
    // The letter's box is about a glyph wide and a line high; its centre sits beyond the needle's tip.
    north->setText("N", static_cast<int32_t>(std::lround(centreX + towardsX * radius * 1.15f - 6.0f)),
                   static_cast<int32_t>(std::lround(centreY + towardsY * radius * 1.15f - 10.0f)));
    facing->setText(facingLetter(yawDegrees), static_cast<int32_t>(std::lround(left + side * 0.5f - 6.0f)),
                    static_cast<int32_t>(std::lround(top + side + 2.0f)));
}

const char* Compass::facingLetter(float yawDegrees)
{
    static const char* const letters[4] = {"N", "E", "S", "W"};
    const long quarter = std::lround(yawDegrees / 90.0f);
    return letters[((quarter % 4) + 4) % 4];
}

}
