// Overlay controls placed in window pixels, top-left origin, rather than in normalised device coordinates.
#pragma once

namespace gui {

class Control;

class OverlayPlacement {
public:
    // Places the control's quad on the box with its top-left corner at (left, top), width × height pixels.
    static void placeBox(Control& control, float left, float top, float width, float height);
    // Places the control's quad as a width × height pixel bar centred at (x, y), turned clockwise on screen by
    // degrees; a turned bar has no position and size of its own, so its placement is written straight into its quad.
    static void placeTurnedBar(Control& control, float x, float y, float width, float height, float degrees);
};

}
