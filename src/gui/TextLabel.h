// Text on the overlay's control tree: one glyph control per character, drawn over whatever the tree drew before.
#pragma once

#include "gui/Control.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BitmapFont;
struct Mesh;

namespace gui {

class TextLabel : public Control {
public:
    // The label itself draws no quad, only its glyphs; quad is any of the HUD's unit quads.
    TextLabel(const Mesh& quad, const BitmapFont& font);
    ~TextLabel() override;

    // Lays the text out with its first line's top-left corner at (x, y) window pixels, as the font lays out the tiles'
    // messages. The same text at the same place is left as it is, so that a label may be set every frame.
    void setText(const std::string& text, int32_t x, int32_t y);
    const std::string& getText() const { return text; }
    int32_t getX() const { return textX; }
    int32_t getY() const { return textY; }

private:
    const BitmapFont& font;
    std::string text;
    int32_t textX = 0;
    int32_t textY = 0;
    std::vector<Mesh> placed;
    // Kept when the text shrinks, so that a label that changes often stops allocating.
    std::vector<std::unique_ptr<Control>> glyphs;
};

}
