// Where an overlay label's glyphs land in a drawn picture, and whether each shows its ink there.
#pragma once

#include "picture/Picture.h"

#include <cstddef>
#include <vector>

namespace gui {
class Control;
class TextLabel;
}

// A box of picture pixels, right and bottom exclusive, rows counted from the top.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // True when at least gap pixels lie between the boxes, across or down.
    bool apartFrom(const PixelBox& other, int gap) const;
};

// The pixels a glyph's quad covers in a picture of this height, which shows the overlay's layout from its lower-left
// corner, as the renderer draws it into a drawable of any size.
PixelBox glyphBox(const gui::Control& glyph, int pictureHeight);
// The glyphs of the label whose box in the picture holds no bright ink: what the text lost between the label and the
// window.
std::vector<size_t> glyphsWithoutInk(const gui::TextLabel& label, const Picture& picture);
