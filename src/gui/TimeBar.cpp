// Filling the time bar.
#include "gui/TimeBar.h"

#include "gui/Hud.h"
#include "gui/OverlayPlacement.h"
#include "gui/TextLabel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
    OverlayPlacement::placeBox(*this, left, top, width, height);
    // About ten pixels a character: the name ends a little before the frame begins.
    label->setText(name, static_cast<int32_t>(std::lround(left - 10.0f * static_cast<float>(strlen(name)) - 8.0f)),
                   static_cast<int32_t>(std::lround(top + height * 0.5f - 10.0f)));
    children.push_back(fill.get());
    children.push_back(label.get());
    setFraction(1.0f);
}

TimeBar::~TimeBar() = default;

void TimeBar::setFraction(float fraction)
{
    const float held = std::isnan(fraction) ? 0.0f : std::min(1.0f, std::max(0.0f, fraction));
    if (held == shown)
        return;
    shown = held;
    OverlayPlacement::placeBox(*fill, left + inset, top + inset, (width - 2.0f * inset) * held, height - 2.0f * inset);
}

}
