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
    children.push_back(needle.get());
    children.push_back(north.get());
    children.push_back(facing.get());
    moveTo(left, top);
}

Compass::~Compass() = default;

void Compass::moveTo(float boxLeft, float boxTop)
{
    left = boxLeft;
    top = boxTop;
    OverlayPlacement::placeBox(*this, left, top, side, side);
    setHeading(heading);
}

void Compass::setHeading(float yawDegrees)
{
    heading = yawDegrees;
    // North turns the other way from the eye: as the eye turns right, north swings to the left.
    const float needleDegrees = -yawDegrees;
    const float centreX = left + side * 0.5f;
    const float centreY = top + side * 0.5f;
    const float towardsX = std::sin(glm::radians(needleDegrees));
    const float towardsY = -std::cos(glm::radians(needleDegrees));
    const float needleLength = side * 0.24f;
    OverlayPlacement::placeTurnedBar(*needle, centreX + towardsX * needleLength * 0.5f,
                                     centreY + towardsY * needleLength * 0.5f, 3.0f, needleLength, needleDegrees);
    // A glyph's ink lies about 6 pixels right of and 10 below where its line starts; the letter is centred beyond
    // the needle's tip, inside the box.
    const float letterDistance = side * 0.36f;
    north->setText("N", static_cast<int32_t>(std::lround(centreX + towardsX * letterDistance - 6.0f)),
                   static_cast<int32_t>(std::lround(centreY + towardsY * letterDistance - 10.0f)));
    // A lone letter centred under the box read as one word with the needle's N when N stood at the bottom ("NS");
    // as a caption from the box's left edge, the letter stands at its far end, clear of N wherever the needle turns.
    facing->setText(facingCaption(yawDegrees), static_cast<int32_t>(std::lround(left)),
                    static_cast<int32_t>(std::lround(top + side + 4.0f)));
}

const char* Compass::facingCaption(float yawDegrees)
{
    static const char* const captions[4] = {"facing N", "facing E", "facing S", "facing W"};
    const long quarter = std::lround(yawDegrees / 90.0f);
    return captions[((quarter % 4) + 4) % 4];
}

}
