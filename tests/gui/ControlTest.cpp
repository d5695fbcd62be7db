// The overlay controls: placement of their quads, flags, and who owns what in the tree.
#include "assets/Mesh.h"
#include "assets/MeshGeometry.h"
#include "assets/Texture.h"
#include "gui/Canvas.h"
#include "gui/EventSource.h"
#include "gui/Rectangle.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Geometry that holds nothing on the GPU: the controls only view it.
const MeshGeometry unitQuad;

// Returns by value a record that only points at the file-wide geometry, so the pointer stays valid
// for every test here.
Mesh unitQuadRecord()
{
    Mesh quad;
    quad.geometry = &unitQuad;
    // A scale other than the identity, so that a control which reset its uv matrix would be caught
    // by the comparison with the original.
    quad.uvMatrix = glm::scale(glm::mat4(1.0f), glm::vec3(0.5f, 0.25f, 1.0f));
    return quad;
}

// Puts a point of the unit quad through the model matrix: (0, 0) gives the lower left corner of
// the placed control and (1, 1) the upper right one.
glm::vec4 corner(const Mesh& mesh, float x, float y)
{
    return mesh.modelMatrix * glm::vec4(x, y, 0.0f, 1.0f);
}

// Position and size go in, and the two corners are what must come out: lowerLeft is (x, y) and
// upperRight is (x + w, y + h).
struct PlacementCase {
    float x, y, w, h;
    glm::vec2 lowerLeft, upperRight;
};

class ControlPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(ControlPlacementTest, QuadCornersLandOnPositionAndPositionPlusSize)
{
    const PlacementCase& c = GetParam();
    gui::Rectangle rectangle(unitQuadRecord());
    rectangle.setPosition(c.x, c.y);
    rectangle.setSize(c.w, c.h);
    // Has to follow both setters, as they leave the model matrix alone until this call.
    rectangle.updateTransform();

    const glm::vec4 lowerLeft = corner(*rectangle.getMesh(), 0.0f, 0.0f);
    const glm::vec4 upperRight = corner(*rectangle.getMesh(), 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(lowerLeft.x, c.lowerLeft.x);
    EXPECT_FLOAT_EQ(lowerLeft.y, c.lowerLeft.y);
    EXPECT_FLOAT_EQ(upperRight.x, c.upperRight.x);
    EXPECT_FLOAT_EQ(upperRight.y, c.upperRight.y);
    // The quad sits at depth 1 whatever its place.
    EXPECT_FLOAT_EQ(lowerLeft.z, 1.0f);
    EXPECT_FLOAT_EQ(upperRight.z, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Placements, ControlPlacementTest,
                         ::testing::Values(PlacementCase{-1.0f, -1.0f, 2.0f, 2.0f, {-1.0f, -1.0f}, {1.0f, 1.0f}},
                                           PlacementCase{0.25f, -0.5f, 0.5f, 0.125f, {0.25f, -0.5f}, {0.75f, -0.375f}},
                                           PlacementCase{0.0f, 0.0f, 0.0f, 0.0f, {0.0f, 0.0f}, {0.0f, 0.0f}}));

TEST(ControlTest, MovingAgainAfterUpdateTransformMovesTheQuad)
{
    gui::Rectangle rectangle(unitQuadRecord());
    rectangle.setPosition(-1.0f, -1.0f);
    rectangle.setSize(2.0f, 2.0f);
    rectangle.updateTransform();
    rectangle.setPosition(0.5f, 0.5f);
    // Without a new transform the quad stays where it was.
    EXPECT_FLOAT_EQ(corner(*rectangle.getMesh(), 0.0f, 0.0f).x, -1.0f);
    rectangle.updateTransform();
    EXPECT_FLOAT_EQ(corner(*rectangle.getMesh(), 0.0f, 0.0f).x, 0.5f);
    // The size from the first placement still counts: 0.5 + 2.0 = 2.5.
    EXPECT_FLOAT_EQ(corner(*rectangle.getMesh(), 1.0f, 1.0f).y, 2.5f);
}

TEST(ControlTest, WorksOnItsOwnCopyOfTheQuadRecord)
{
    Texture atlas;
    Mesh quad = unitQuadRecord();
    quad.material = &atlas;
    // Taken before the control exists, so the check at the end doesn't rest on the record the
    // control was given.
    const glm::mat4 originalUv = quad.uvMatrix;

    gui::Rectangle rectangle(quad);
    // Fetched once and read again after the changes below, so the test also relies on the control
    // keeping its record at the same address.
    Mesh* own = rectangle.getMesh();
    ASSERT_NE(own, &quad);
    EXPECT_EQ(own->geometry, &unitQuad);
    EXPECT_EQ(own->material, &atlas);

    Texture other;
    rectangle.setTexture(&other);
    rectangle.setPosition(0.5f, 0.5f);
    rectangle.setSize(0.1f, 0.1f);
    rectangle.updateTransform();
    EXPECT_EQ(own->material, &other);
    EXPECT_EQ(quad.material, &atlas);
    // The caller's record still has the identity it started with, although the control has been
    // moved and scaled.
    EXPECT_EQ(quad.modelMatrix, glm::mat4(1.0f));
    // The uv matrix comes with the quad and placing the control keeps it.
    EXPECT_EQ(own->uvMatrix, originalUv);
}

TEST(ControlTest, FlagsAfterConstructionAndTheirSetters)
{
    gui::Rectangle rectangle(unitQuadRecord());
    EXPECT_TRUE(rectangle.isVisible());
    EXPECT_TRUE(rectangle.isQuadDrawn());
    EXPECT_FALSE(rectangle.isTextured());
    EXPECT_TRUE(rectangle.getChildren().empty());

    rectangle.setVisible(false);
    rectangle.setTextured(true);
    EXPECT_FALSE(rectangle.isVisible());
    EXPECT_TRUE(rectangle.isTextured());
    // The three flags are independent: hiding and texturing the control leave the drawing of its
    // quad switched on.
    EXPECT_TRUE(rectangle.isQuadDrawn());
}

// The lists hold plain pointers that own nothing. Each control is freed by its unique_ptr, and a
// destructor that deleted listed controls would free them a second time.
TEST(ControlTest, DestroyingTheCanvasOrAParentLeavesListedControlsAlive)
{
    auto child = std::make_unique<gui::Rectangle>(unitQuadRecord());
    auto grandchild = std::make_unique<gui::Rectangle>(unitQuadRecord());
    child->getChildren().push_back(grandchild.get());
    {
        auto canvas = std::make_unique<gui::Canvas>();
        auto parent = std::make_unique<gui::Rectangle>(unitQuadRecord());
        parent->getChildren().push_back(child.get());
        canvas->controls.push_back(parent.get());
        // The child is now listed twice, under the parent and in the canvas itself, so either
        // destructor could do it harm.
        canvas->controls.push_back(child.get());
        // Destroyed through the base, as the tree's owners do.
        std::unique_ptr<gui::EventHandler> asHandler(parent.release());
        // The parent goes first, while the canvas still lists it, so the canvas must not follow
        // its entries when it is destroyed next. Deleting through the base needs a virtual
        // destructor there.
        asHandler.reset();
        canvas.reset();
    }
    // Both are still whole: their meshes and lists can be used and they are freed once, by their owners.
    child->setPosition(0.1f, 0.2f);
    child->setSize(0.3f, 0.4f);
    child->updateTransform();
    EXPECT_FLOAT_EQ(corner(*child->getMesh(), 1.0f, 1.0f).x, 0.4f);
    ASSERT_EQ(child->getChildren().size(), 1u);
    EXPECT_EQ(child->getChildren().front(), grandchild.get());
    EXPECT_TRUE(grandchild->isVisible());
}

TEST(EventHandlerTest, DestroyedHandlerRemovesItsConnectionsFromEverySource)
{
    gui::EventSource first;
    gui::EventSource second;
    auto leaving = std::make_unique<gui::Canvas>();
    gui::Canvas staying;
    // The handler that leaves is connected on both sides of the one that stays, so removal has to
    // drop every match and not just the first.
    first.connect(leaving.get());
    first.connect(&staying);
    first.connect(leaving.get());
    second.connect(leaving.get());
    // The handler notes one entry per connection, not per source: two for the first source and one
    // for the second.
    ASSERT_EQ(leaving->sources.size(), 3u);

    leaving.reset();
    ASSERT_EQ(first.connections.size(), 1u);
    EXPECT_EQ(first.connections.front().handler, &staying);
    EXPECT_TRUE(second.connections.empty());
}

TEST(EventHandlerTest, DestroyedSourceIsForgottenByItsHandlers)
{
    gui::Canvas handler;
    gui::EventSource kept;
    kept.connect(&handler);
    {
        gui::EventSource gone;
        // Connected twice, so the source's destructor must take out both entries at the closing
        // brace and leave the one for the kept source.
        gone.connect(&handler);
        gone.connect(&handler);
    }
    ASSERT_EQ(handler.sources.size(), 1u);
    EXPECT_EQ(handler.sources.front(), &kept);
}

}
