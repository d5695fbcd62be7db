// Filling the time bar.
#include "gui/TimeBar.h"

#include "gui/Hud.h"
#include "gui/OverlayPlacement.h"
#include "gui/TextLabel.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace gui {

namespace {

// The fill stands this far inside the frame on every side.
const float inset = 2.0f;

}

TimeBar::TimeBar(Hud& hud, const BitmapFont& font, const char* name, float barLeft, float barTop, float barWidth,
                 float barHeight)
    : Control(*hud.shadeQuad)
    , left(barLeft)
    , top(barTop)
    , width(barWidth)
    , height(barHeight)
    , fill(std::make_unique<Control>(*hud.yellowQuad))
    , label(std::make_unique<TextLabel>(*hud.blankQuad, font))
{
    // The label keeps the name; moveTo places it.
    label->setText(name, 0, 0);
    children.push_back(fill.get());
    children.push_back(label.get());
    moveTo(left, top);
}

TimeBar::~TimeBar() = default;

void TimeBar::moveTo(float barLeft, float barTop)
{
    left = barLeft;
    top = barTop;
    OverlayPlacement::placeBox(*this, left, top, width, height);
    // About ten pixels a character: the name ends a little before the frame begins.
    const std::string& name = label->getText();
    label->setText(name, static_cast<int32_t>(std::lround(left - 10.0f * static_cast<float>(name.size()) - 8.0f)),
                   static_cast<int32_t>(std::lround(top + height * 0.5f - 10.0f)));
    // The fill is placed again, however full it is.
    const float fraction = shown < 0.0f ? 1.0f : shown;
    shown = -1.0f;
    setFraction(fraction);
}

void TimeBar::setFraction(float fraction)
{
    const float held = std::isnan(fraction) ? 0.0f : std::min(1.0f, std::max(0.0f, fraction));
    if (held == shown)
        return;
    shown = held;
    OverlayPlacement::placeBox(*fill, left + inset, top + inset, (width - 2.0f * inset) * held, height - 2.0f * inset);
}

}
