// The overlay on a real context: text under controls, the control tree's order and visibility, colour or texture.
#include "RenderTestScene.h"

#include "assets/QuadVertex.h"
#include "game/SpellLight.h"
#include "support/GlTest.h"

#include <GL/glew.h>

using namespace testmaterial;

using OverlayPass = GlTest;

namespace {

// One pixel's red, green and blue in 0..255, as Picture::at returns them. Alpha is left out
// because the checks only compare what the window shows.
struct Colour { int r, g, b; };

// A unit quad with every corner in one colour.
std::unique_ptr<MeshGeometry> colouredQuad(glm::vec4 colour)
{
    // The corners run from the upper left clockwise, with y upwards. The uvs below give the upper
    // edge v = 0, so an image's first row lands at the top of the quad.
    const glm::vec2 positions[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    const glm::vec2 uvs[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    QuadVertex corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = QuadVertex{glm::vec4(positions[i], 0.0f, 1.0f), colour, uvs[i]};
    // Two triangles share the diagonal from corner 0 to corner 2.
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    return createQuadGeometry(corners, indices);
}

// Places a unit quad with its lower-left corner at (x, y) in normalised device coordinates, so w
// and h are its size there. The mesh points at the quad's geometry, which must outlive the
// control.
std::unique_ptr<gui::Rectangle> control(const MeshGeometry& quad, float x, float y, float w, float h)
{
    auto rectangle = std::make_unique<gui::Rectangle>(Mesh{&quad});
    rectangle->setPosition(x, y);
    rectangle->setSize(w, h);
    rectangle->updateTransform();
    return rectangle;
}

// The window pixel in the middle of a square of normalised device coordinates.
Colour colourAt(const Picture& picture, float x, float y)
{
    // Rows count from the top while y points up, hence 1 - y below. In the 1280 x 800 window
    // (-0.85, 0.6) lands at about pixel (96, 160). An x of 1 or a y of -1 would fall one past the
    // last pixel.
    const int px = static_cast<int>((x + 1.0f) * 0.5f * picture.width);
    const int py = static_cast<int>((1.0f - y) * 0.5f * picture.height);
    return {picture.at(px, py, 0), picture.at(px, py, 1), picture.at(px, py, 2)};
}

void expectColour(const Colour& actual, const Colour& expected, const char* what)
{
    // Names the check in a failure's output, since all of them fail on the same three lines below.
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.r, expected.r, 2);
    EXPECT_NEAR(actual.g, expected.g, 2);
    EXPECT_NEAR(actual.b, expected.b, 2);
}

} // namespace

TEST_F(OverlayPass, TreeOrderVisibilityAndColours)
{
    RenderTestScene scene(window);
    Material* plain = scene.addMaterial(plainGrey, flatNormal, noSpecular, 16);
    scene.addRoom(plain, plain, nullptr);
    // The scene keeps only a pointer to the light, so it has to live until the frame is drawn.
    game::SpellLight off;
    scene.lights = {&off};

    // Written as n / 255 so that the expected colours further down are the same whole numbers.
    const auto red = colouredQuad({196.0f / 255.0f, 30.0f / 255.0f, 30.0f / 255.0f, 1.0f});
    const auto yellow = colouredQuad({250.0f / 255.0f, 250.0f / 255.0f, 40.0f / 255.0f, 1.0f});
    // Has no colour or opacity of its own, so whatever shows on this quad must come from a
    // texture.
    const auto blank = colouredQuad({0.0f, 0.0f, 0.0f, 0.0f});
    // Black at 0.8 opacity leaves a fifth of what lies below it.
    const auto shade = colouredQuad({0.0f, 0.0f, 0.0f, 0.8f});
    Texture* green = scene.addTexture([](float, float) { return glm::vec4(0.0f, 1.0f, 0.0f, 1.0f); });
    Texture* white = scene.addTexture([](float, float) { return glm::vec4(1.0f); });

    // A glyph of white text, then a red control over half of it.
    Mesh glyph{blank.get()};
    glyph.material = white;
    // Borrows the matrix of a short-lived control. The glyph covers x from -0.9 to -0.5, and the
    // red control below covers its right half from -0.7 on.
    glyph.modelMatrix = control(*blank, -0.9f, 0.5f, 0.4f, 0.2f)->getMesh()->modelMatrix;
    scene.renderer.addOverlayText(&glyph, 1);
    auto overText = control(*red, -0.7f, 0.5f, 0.2f, 0.2f);

    // Hidden parent: its visible child stays hidden too.
    auto hiddenParent = control(*red, -0.3f, 0.5f, 0.2f, 0.2f);
    auto childOfHidden = control(*yellow, -0.3f, 0.5f, 0.1f, 0.1f);
    // Children are held as plain pointers, so each child's owner in this test must stay alive
    // until the frame is drawn.
    hiddenParent->getChildren().push_back(childOfHidden.get());
    hiddenParent->setVisible(false);

    // A parent whose own quad is not drawn still shows its child.
    auto skippedParent = control(*red, 0.1f, 0.5f, 0.2f, 0.2f);
    // The child fills only the lower-left quarter of its parent, which leaves (0.25, 0.65) as a
    // place where the parent's own quad would show.
    auto childOfSkipped = control(*yellow, 0.1f, 0.5f, 0.1f, 0.1f);
    skippedParent->quadDrawn = false;
    skippedParent->getChildren().push_back(childOfSkipped.get());

    // A child is drawn over its parent, a later sibling over an earlier one.
    auto parent = control(*red, 0.5f, 0.5f, 0.4f, 0.2f);
    // The child covers the parent's left half, and the later sibling covers the lower right
    // quarter of the child. So (0.65, 0.55) lies in all three and shows which was drawn last.
    auto child = control(*yellow, 0.5f, 0.5f, 0.2f, 0.2f);
    parent->getChildren().push_back(child.get());
    auto laterSibling = control(*red, 0.6f, 0.5f, 0.1f, 0.1f);

    // A textured control on the blank quad shows its texture; the shade quad darkens what lies below.
    auto textured = control(*blank, -0.9f, -0.5f, 0.2f, 0.2f);
    textured->setTexture(green);
    textured->setTextured(true);
    auto shadedOverYellow = control(*yellow, 0.0f, -0.5f, 0.2f, 0.2f);
    auto shadeOnTop = control(*shade, 0.0f, -0.5f, 0.2f, 0.2f);
    shadedOverYellow->getChildren().push_back(shadeOnTop.get());

    // The order of this list is the drawing order under test. Children are not listed, as they
    // must be reached through their parents.
    for (gui::Control* c : {static_cast<gui::Control*>(overText.get()), static_cast<gui::Control*>(hiddenParent.get()),
                            static_cast<gui::Control*>(skippedParent.get()), static_cast<gui::Control*>(parent.get()),
                            static_cast<gui::Control*>(laterSibling.get()), static_cast<gui::Control*>(textured.get()),
                            static_cast<gui::Control*>(shadedOverYellow.get())})
        scene.canvas->controls.push_back(c);

    const Picture picture = scene.frame();
    saveArtefact(picture, "overlay_controls");
    const Colour redColour{196, 30, 30};
    const Colour yellowColour{250, 250, 40};
    expectColour(colourAt(picture, -0.85f, 0.6f), {255, 255, 255}, "text");
    expectColour(colourAt(picture, -0.6f, 0.6f), redColour, "control over text");
    // Nothing should be drawn here, so the pixel is compared with bare background 40 rows further
    // down instead of with a fixed colour.
    expectColour(colourAt(picture, -0.25f, 0.55f), colourAt(picture, -0.25f, 0.45f), "hidden subtree");
    expectColour(colourAt(picture, 0.15f, 0.55f), yellowColour, "child of a parent without its quad");
    expectColour(colourAt(picture, 0.25f, 0.65f), colourAt(picture, 0.25f, 0.45f), "parent without its quad");
    expectColour(colourAt(picture, 0.55f, 0.65f), yellowColour, "child over its parent");
    expectColour(colourAt(picture, 0.85f, 0.6f), redColour, "parent");
    expectColour(colourAt(picture, 0.65f, 0.55f), redColour, "later sibling over the earlier one's child");
    expectColour(colourAt(picture, -0.8f, -0.4f), {0, 255, 0}, "textured control");
    // A fifth of yellow remains: 250 * 0.2 = 50 and 40 * 0.2 = 8.
    expectColour(colourAt(picture, 0.1f, -0.4f), {50, 50, 8}, "shade over yellow");
}

TEST_F(OverlayPass, NothingToDrawWithoutCanvasOrText)
{
    RenderTestScene scene(window);
    Material* plain = scene.addMaterial(plainGrey, flatNormal, noSpecular, 16);
    scene.addRoom(plain, plain, nullptr);
    game::SpellLight off;
    scene.lights = {&off};
    const Picture withEmptyCanvas = scene.frame();
    // From here on render() passes a null canvas, where the frame before passed one without
    // controls.
    scene.canvas.reset();
    const Picture withoutCanvas = scene.frame();
    // Every byte of the two pictures must agree, with no tolerance.
    EXPECT_EQ(withoutCanvas.rgba, withEmptyCanvas.rgba);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    // The overlay's program is still current after the frame, so the pass was reached even though
    // it had nothing to draw.
    EXPECT_EQ(static_cast<GLuint>(current), scene.renderer.programName(GameRenderer::Program::Overlay));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
