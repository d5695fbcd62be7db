// Laying a label's text out into glyph controls.
#include "gui/TextLabel.h"

#include "assets/Mesh.h"
#include "gui/BitmapFont.h"

namespace gui {

TextLabel::TextLabel(const Mesh& quad, const BitmapFont& labelFont)
    : Control(quad)
    , font(labelFont)
{
    quadDrawn = false;
}

TextLabel::~TextLabel() = default;

void TextLabel::setText(const std::string& newText, int32_t x, int32_t y)
{
    if (!children.empty() && newText == text && x == textX && y == textY)
        return;
    text = newText;
    textX = x;
    textY = y;
    placed.resize(text.size());
    font.placeText(text.c_str(), text.size(), x, y, placed.data());
    size_t used = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Blanks and line ends draw nothing.
        if (text[i] == ' ' || text[i] == '\n')
            continue;
        if (used == glyphs.size()) {
            glyphs.push_back(std::make_unique<Control>(placed[i]));
            glyphs.back()->setTextured(true);
        } else {
            *glyphs[used]->getMesh() = placed[i];
        }
        ++used;
    }
    // The children are always the first glyphs in order; a label that only moves keeps its list as it is.
    if (children.size() != used) {
        children.clear();
        for (size_t i = 0; i < used; ++i)
            children.push_back(glyphs[i].get());
    }
}

}
