// Text and controls as the renderer's overlay pass puts them into the window, read back from it.
#include "assets/MaterialImages.h"
#include "assets/QuadVertex.h"
#include "game/Camera.h"
#include "game/ILight.h"
#include "gui/BitmapFont.h"
#include "gui/Canvas.h"
#include "gui/Rectangle.h"
#include "particles/GlitterEffect.h"
#include "particles/ParticleSystem.h"
#include "particles/TorchFlames.h"
#include "readback/FrameReadback.h"
#include "render/GameRenderer.h"
#include "support/GlTest.h"
#include "support/PictureFiles.h"

#include <SDL_image.h>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<MeshGeometry> unitQuad(glm::vec4 color)
{
    const QuadVertex vertices[4] = {
        {{0.0f, 1.0f, 0.0f, 1.0f}, color, {0.0f, 0.0f}},
        {{1.0f, 1.0f, 0.0f, 1.0f}, color, {1.0f, 0.0f}},
        {{1.0f, 0.0f, 0.0f, 1.0f}, color, {1.0f, 1.0f}},
        {{0.0f, 0.0f, 0.0f, 1.0f}, color, {0.0f, 1.0f}},
    };
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    return createQuadGeometry(vertices, indices);
}

// Window pixels, top-left origin, right and bottom edges excluded.
struct Box {
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// A part of the picture four times larger, so that single pixels can be judged by eye.
Picture magnified(const Picture& picture, int left, int top, int width, int height)
{
    const int factor = 4;
    Picture large;
    large.width = width * factor;
    large.height = height * factor;
    large.rgba.resize(static_cast<size_t>(large.width) * large.height * 4);
    for (int y = 0; y < large.height; ++y)
        for (int x = 0; x < large.width; ++x)
            for (int channel = 0; channel < 4; ++channel)
                large.rgba[(static_cast<size_t>(y) * large.width + x) * 4 + channel] =
                    picture.at(left + x / factor, top + y / factor, channel);
    return large;
}

// A frame with an empty scene: only what the overlay draws shows over black.
class OverlayPictureTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        renderer = std::make_unique<GameRenderer>();
        renderer->init(window);
        camera = std::make_unique<Camera>();
        camera->viewportWidth = window->width;
        camera->viewportHeight = window->height;
        flames = std::make_unique<TorchFlames>(BillboardPicture{unitQuad(glm::vec4(0.0f)), std::make_unique<Texture>()});
        glitter =
            std::make_unique<GlitterEffect>(BillboardPicture{unitQuad(glm::vec4(0.0f)), std::make_unique<Texture>()});
        screenQuadMesh = unitQuad(glm::vec4(0.0f, 0.0f, 0.0f, 0.8f));
        screenQuad = std::make_unique<gui::Rectangle>(Mesh{screenQuadMesh.get()});
        screenQuad->setPosition(-1.0f, -1.0f);
        screenQuad->setSize(2.0f, 2.0f);
        screenQuad->updateTransform();
        screenQuad->setTextured(true);
    }

    void TearDown() override { renderer.reset(); }

    // The font as the program makes it, from the generated description and atlas.
    std::unique_ptr<BitmapFont> makeFont()
    {
        auto font = std::make_unique<BitmapFont>(&renderer->overlayTextList());
        font->loadDescription();
        MaterialImages images;
        images.diffuse = IMG_Load("assets/fonts/averia_bold_17.PNG");
        EXPECT_NE(images.diffuse, nullptr) << IMG_GetError();
        font->texture = createTexture(images);
        images.release();
        font->buildGlyphMeshes();
        return font;
    }

    // Draws one frame and reads the shown picture back.
    Picture renderAndRead(gui::Canvas* canvas)
    {
        renderer->renderFrame(camera.get(), &lights, flames.get(), glitter.get(), screenQuad.get(), &particleSystems,
                              canvas);
        // The swap copies the back buffer to the window and leaves it as it was, so the frame is read from there.
        Picture picture = readback::framebuffer(window->width, window->height);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return picture;
    }

    std::unique_ptr<GameRenderer> renderer;
    std::unique_ptr<Camera> camera;
    std::vector<game::ILight*> lights;
    std::unique_ptr<TorchFlames> flames;
    std::unique_ptr<GlitterEffect> glitter;
    std::vector<ParticleSystem*> particleSystems;
    std::unique_ptr<MeshGeometry> screenQuadMesh;
    std::unique_ptr<gui::Rectangle> screenQuad;
};

struct AtlasAlpha {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;

    static AtlasAlpha load()
    {
        AtlasAlpha atlas;
        SDL_Surface* loaded = IMG_Load("assets/fonts/averia_bold_17.PNG");
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(loaded);
        atlas.width = surface->w;
        atlas.height = surface->h;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x)
                atlas.alpha.push_back(static_cast<const uint8_t*>(surface->pixels)[y * surface->pitch + x * 4 + 3]);
        SDL_FreeSurface(surface);
        return atlas;
    }
    uint8_t at(int x, int y) const { return alpha[static_cast<size_t>(y) * width + x]; }
};

TEST_F(OverlayPictureTest, LaidOutTextShowsItsGlyphsInsideThePredictedBoxAndNowhereElse)
{
    std::unique_ptr<BitmapFont> font = makeFont();
    const std::string text = "Der Schatz!!";
    const int x = 320, y = 640;
    font->layoutText(text.c_str(), x, y);
    const Picture picture = renderAndRead(nullptr);
    saveArtefact(picture, "text_der_schatz");

    // Where the layout puts each glyph: left at x plus the advances so far, top at y minus its offset.
    const AtlasAlpha atlas = AtlasAlpha::load();
    std::vector<std::pair<const Glyph*, Box>> placed;
    Box all{x, y, x, y};
    int pen = 0;
    for (char c : text) {
        const Glyph* glyph = font->findGlyph(c);
        ASSERT_NE(glyph, nullptr);
        const Box box{x + pen, y - glyph->offset.y, x + pen + glyph->rect.w, y - glyph->offset.y + glyph->rect.h};
        placed.emplace_back(glyph, box);
        all = {std::min(all.left, box.left), std::min(all.top, box.top), std::max(all.right, box.right),
               std::max(all.bottom, box.bottom)};
        pen += glyph->advance;
    }

    // Each glyph's pixels are the atlas's coverage, so the text reads as the font draws it.
    for (const auto& [glyph, box] : placed) {
        SCOPED_TRACE(std::string("glyph '") + glyph->character + "'");
        int inked = 0;
        int wrong = 0;
        for (int row = 0; row < glyph->rect.h; ++row)
            for (int column = 0; column < glyph->rect.w; ++column) {
                const int expected = atlas.at(glyph->rect.x + column, glyph->rect.y + row);
                const int shown = picture.at(box.left + column, box.top + row, 0);
                inked += expected >= 128;
                wrong += std::abs(shown - expected) > 24;
                EXPECT_EQ(picture.at(box.left + column, box.top + row, 0), picture.at(box.left + column, box.top + row, 2));
            }
        if (glyph->character != ' ') {
            EXPECT_GT(inked, 4);
        }
        EXPECT_EQ(wrong, 0);
    }

    saveArtefact(magnified(picture, all.left - 8, all.top - 8, all.right - all.left + 16, all.bottom - all.top + 16),
                 "text_der_schatz_magnified");

    // Nothing lights up outside the text's box.
    int stray = 0;
    for (int row = 0; row < picture.height; ++row)
        for (int column = 0; column < picture.width; ++column)
            if (!all.contains(column, row))
                stray += picture.at(column, row, 0) + picture.at(column, row, 1) + picture.at(column, row, 2) > 12;
    EXPECT_EQ(stray, 0);
    font->releaseLaidOutText();
}

TEST_F(OverlayPictureTest, ReleasedTextLeavesTheWindowAndEmptyQuadsDrawNothing)
{
    std::unique_ptr<BitmapFont> font = makeFont();
    font->layoutText("Schatz", 320, 100);
    // An opening line feed, a character the font lacks and one without a slot all leave empty quads.
    font->layoutText("\nD\x01" "D\xC3", 320, 300);
    const Picture withText = renderAndRead(nullptr);
    EXPECT_GT(withText.meanBrightness(320, 100, 80, 27), 5.0);
    EXPECT_GT(withText.meanBrightness(320, 327, 30, 27), 5.0);
    EXPECT_LT(withText.meanBrightness(0, 0, 300, 800), 0.05);

    font->releaseLaidOutText();
    const Picture released = renderAndRead(nullptr);
    EXPECT_LT(released.meanBrightness(0, 0, released.width, released.height), 0.05);
}

// The middle pixel of a window box given in normalised device coordinates.
glm::ivec2 pixelAt(float ndcX, float ndcY)
{
    return {static_cast<int>((ndcX + 1.0f) * 0.5f * 1280.0f), static_cast<int>((1.0f - ndcY) * 0.5f * 800.0f)};
}

TEST_F(OverlayPictureTest, InvisibleControlsHideTheirSubtreeAndUndrawnQuadsStillShowTheirChildren)
{
    const std::unique_ptr<MeshGeometry> redQuad = unitQuad({196.0f / 255.0f, 30.0f / 255.0f, 30.0f / 255.0f, 1.0f});
    const std::unique_ptr<MeshGeometry> yellowQuad = unitQuad({250.0f / 255.0f, 250.0f / 255.0f, 40.0f / 255.0f, 1.0f});
    const std::unique_ptr<MeshGeometry> blueQuad = unitQuad({0.1f, 0.2f, 0.9f, 1.0f});
    const Mesh red{redQuad.get()}, yellow{yellowQuad.get()}, blue{blueQuad.get()};
    auto place = [](gui::Control& control, float x, float y, float w, float h) {
        control.setPosition(x, y);
        control.setSize(w, h);
        control.updateTransform();
    };

    // Left: a hidden red parent with a yellow child. Middle: a red parent whose quad is skipped, with a yellow
    // child. Right: a red parent with a yellow child, and a blue later sibling over both.
    gui::Rectangle hiddenParent(red), hiddenChild(yellow);
    gui::Rectangle skippedParent(red), shownChild(yellow);
    gui::Rectangle parent(red), child(yellow), laterSibling(blue);
    place(hiddenParent, -0.9f, -0.5f, 0.5f, 1.0f);
    place(hiddenChild, -0.8f, -0.2f, 0.3f, 0.4f);
    place(skippedParent, -0.25f, -0.5f, 0.5f, 1.0f);
    place(shownChild, -0.15f, -0.2f, 0.3f, 0.4f);
    place(parent, 0.4f, -0.5f, 0.5f, 1.0f);
    place(child, 0.5f, -0.2f, 0.3f, 0.4f);
    place(laterSibling, 0.6f, -0.8f, 0.1f, 1.6f);
    hiddenParent.getChildren().push_back(&hiddenChild);
    hiddenParent.setVisible(false);
    skippedParent.getChildren().push_back(&shownChild);
    skippedParent.quadDrawn = false;
    parent.getChildren().push_back(&child);
    gui::Canvas canvas;
    canvas.controls = {&hiddenParent, &skippedParent, &parent, &laterSibling};

    const Picture picture = renderAndRead(&canvas);
    saveArtefact(picture, "overlay_controls");

    struct Sample {
        const char* where;
        glm::vec2 ndc;
        glm::ivec3 color;
    };
    const glm::ivec3 black(0), redColor(196, 30, 30), yellowColor(250, 250, 40), blueColor(26, 51, 230);
    const Sample samples[] = {
        {"hidden parent", {-0.85f, -0.4f}, black},
        {"child of the hidden parent", {-0.65f, 0.0f}, black},
        {"skipped parent's own quad", {-0.2f, -0.4f}, black},
        {"child of the skipped parent", {0.0f, 0.0f}, yellowColor},
        {"parent", {0.45f, -0.4f}, redColor},
        {"child over its parent", {0.75f, 0.0f}, yellowColor},
        {"later sibling over the child", {0.65f, 0.0f}, blueColor},
        {"later sibling alone", {0.65f, -0.7f}, blueColor},
    };
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.where);
        const glm::ivec2 p = pixelAt(sample.ndc.x, sample.ndc.y);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(picture.at(p.x, p.y, channel), sample.color[channel], 2) << "channel " << channel;
    }
}

}
