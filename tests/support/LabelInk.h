// Where the overlay's controls, and a label's glyphs, land in a drawn picture, and whether each glyph shows its ink.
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

// The pixels a control's quad, such as a glyph's, covers in a picture of this height, which shows the overlay's
// layout from its lower-left corner, as the renderer draws it into a drawable of any size.
PixelBox overlayBox(const gui::Control& control, int pictureHeight);
// A layout row, such as a tile centre's on the map, as a row of that picture.
float pictureRow(float layoutRow, int pictureHeight);
// The glyphs of the label whose box in the picture holds no bright ink: what the text lost between the label and the
// window.
std::vector<size_t> glyphsWithoutInk(const gui::TextLabel& label, const Picture& picture);
