// Finding overlay controls and a label's glyphs in a drawn picture.
#include "support/LabelInk.h"

#include "assets/Mesh.h"
#include "gui/TextLabel.h"
#include "platform/WindowSize.h"

#include <algorithm>
#include <cmath>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

// Finds where overlay quads land in a drawn picture and whether bright ink shows there.
// glyphsWithoutInk sends each child of a label through overlayBox, which turns the quad's
// transformed corners into a pixel box and uses pictureRow to allow for the picture's height.
// Boxes may reach past the picture's edges; only the ink scan clips them.
bool PixelBox::apartFrom(const PixelBox& other, int gap) const
{
    return right + gap <= other.left || other.right + gap <= left || bottom + gap <= other.top ||
           other.bottom + gap <= top;
}

// Both share the lower edge: in a picture 100 rows taller than the layout, layout row 0 becomes
// row 100.
float pictureRow(float layoutRow, int pictureHeight)
{
    // The drawable's top stands this far down in the layout.
    return layoutRow - static_cast<float>(platform::windowHeight - pictureHeight);
}

PixelBox overlayBox(const gui::Control& control, int pictureHeight)
{
    const glm::mat4& placement = control.mesh->modelMatrix;
    const glm::vec4 low = placement * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const glm::vec4 high = placement * glm::vec4(1.0f, 1.0f, 0.0f, 1.0f);
    const float layoutWidth = static_cast<float>(platform::windowWidth);
    const float layoutHeight = static_cast<float>(platform::windowHeight);
    PixelBox box;
    // Floor and ceil round outwards, so partly covered pixels belong to the box.
    box.left = static_cast<int>(std::floor((low.x + 1.0f) * 0.5f * layoutWidth));
    box.right = static_cast<int>(std::ceil((high.x + 1.0f) * 0.5f * layoutWidth));
    // Clip space points up and rows count down, so the high corner gives the top.
    box.top = static_cast<int>(std::floor(pictureRow((1.0f - high.y) * 0.5f * layoutHeight, pictureHeight)));
    box.bottom = static_cast<int>(std::ceil(pictureRow((1.0f - low.y) * 0.5f * layoutHeight, pictureHeight)));
    return box;
}

std::vector<size_t> glyphsWithoutInk(const gui::TextLabel& label, const Picture& picture)
{
    std::vector<size_t> missing;
    size_t index = 0;
    for (const gui::Control* glyph : label.children) {
        const PixelBox box = overlayBox(*glyph, picture.height);
        bool inked = false;
        // A box wholly outside the picture is never scanned and so counts as missing.
        for (int y = std::max(box.top, 0); y < std::min(box.bottom, picture.height) && !inked; ++y)
            for (int x = std::max(box.left, 0); x < std::min(box.right, picture.width) && !inked; ++x)
                inked = picture.at(x, y, 0) > 180 && picture.at(x, y, 1) > 180 && picture.at(x, y, 2) > 180;
        if (!inked)
            missing.push_back(index);
        ++index;
    }
    return missing;
}
