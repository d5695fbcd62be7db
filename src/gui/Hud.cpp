// Loading the HUD's portraits and quads, and making rectangles on the shade quad.
#include "gui/Hud.h"

#include "assets/ImageFile.h"
#include "assets/MaterialImages.h"
#include "assets/QuadVertex.h"
#include "gui/Rectangle.h"

#include <cstring>

namespace gui {

namespace {

// Loads what the overlay shares in one pass: each portrait image becomes a texture, then one unit
// square is made into five geometries that differ only in colour. Private storage owns the objects
// while plain pointers to them are handed out, so the Hud has to outlive whatever uses those
// pointers. loadAssets must run before createRectangle, which dereferences the shade quad.
struct Portrait {
    const char* name;
    const char* path;
};

const Portrait portraitTable[] = {
    {"human_female_01", "assets/portraits/human_female_01.png"},
    {"human_female_02", "assets/portraits/human_female_02.png"},
    {"human_male_01", "assets/portraits/human_male_01.png"},
    {"human_male_02", "assets/portraits/human_male_02.png"},
    {"human_male_03", "assets/portraits/human_male_03.png"},
    {"minotaur_female_01", "assets/portraits/minotaur_female_01.png"},
    {"minotaur_male_01", "assets/portraits/minotaur_male_01.png"},
    {"portrait_dead", "assets/portraits/portrait_dead.png"},
};

// The order is that of quadViews: blank, shade, red, yellow, floor. Alpha is the last number, so
// the first colour has alpha 0 and the second is black at 0.8.
const glm::vec4 quadColors[5] = {
    {0.0f, 0.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 0.0f, 0.8f},
    {196.0f / 255.0f, 30.0f / 255.0f, 30.0f / 255.0f, 1.0f},
    {250.0f / 255.0f, 250.0f / 255.0f, 40.0f / 255.0f, 1.0f},
    {0.32f, 0.34f, 0.42f, 0.9f},
};

} // namespace

Hud::Hud() = default;

void Hud::loadAssets()
{
    for (const Portrait& portrait : portraitTable) {
        MaterialImages images;
        // A missing or damaged portrait ends the start-up inside createTexture.
        images.diffuse = loadImage(portrait.path);
        std::unique_ptr<Texture> texture = createTexture(images);
        // The name is a literal in the table above, so its characters exist for the whole run.
        texture->name = ResourceName{static_cast<int32_t>(strlen(portrait.name)), portrait.name};
        // The plain pointer is taken before the move on the next line empties texture; the object
        // itself stays where it is.
        portraits.push_back(texture.get());
        portraitStorage.push_back(std::move(texture));
        images.release();
    }

    // v is 0 at the quad's top edge, so that an image shows upright.
    QuadVertex vertices[4] = {
        {{0.0f, 1.0f, 0.0f, 1.0f}, {}, {0.0f, 0.0f}},
        {{1.0f, 1.0f, 0.0f, 1.0f}, {}, {1.0f, 0.0f}},
        {{1.0f, 0.0f, 0.0f, 1.0f}, {}, {1.0f, 1.0f}},
        {{0.0f, 0.0f, 0.0f, 1.0f}, {}, {0.0f, 1.0f}},
    };
    // Two triangles that share the diagonal from the top-left corner to the bottom-right one.
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    for (size_t i = 0; i < quadStorage.size(); ++i) {
        for (QuadVertex& vertex : vertices)
            vertex.color = quadColors[i];
        quadStorage[i] = createQuadGeometry(vertices, indices);
        quadViews[i].geometry = quadStorage[i].get();
    }
    blankQuad = &quadViews[0];
    shadeQuad = &quadViews[1];
    redQuad = &quadViews[2];
    yellowQuad = &quadViews[3];
    floorQuad = &quadViews[4];
}

std::unique_ptr<Rectangle> Hud::createRectangle(float x, float y, float w, float h)
{
    auto rectangle = std::make_unique<Rectangle>(*shadeQuad);
    rectangle->setPosition(x, y);
    rectangle->setSize(w, h);
    rectangle->updateTransform();
    rectangle->setTextured(false);
    return rectangle;
}

}
