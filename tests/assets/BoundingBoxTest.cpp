// The bounds of a mesh's vertices: which vertices make a box, how a box follows a placement, and where a sphere meets it.
#include "assets/BoundingBox.h"
#include "assets/ModelVertex.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <vector>

namespace {

ModelVertex at(float x, float y, float z, float w = 1.0f)
{
    ModelVertex vertex{};
    vertex.position = glm::vec4(x, y, z, w);
    return vertex;
}

} // namespace

TEST(BoundingBox, SpansThePlainPointsAndIsUnknownOtherwise)
{
    const std::vector<ModelVertex> plain = {at(1, -2, 3), at(-4, 5, 0.5f), at(0, 0, -6)};
    const BoundingBox box = BoundingBox::around(plain.data(), plain.size());
    ASSERT_TRUE(box.known);
    EXPECT_EQ(box.low, glm::vec3(-4, -2, -6));
    EXPECT_EQ(box.high, glm::vec3(1, 5, 3));

    EXPECT_FALSE(BoundingBox::around(nullptr, 0).known);
    // A vertex at w 0 lies at infinity and one at w 2 at half its x, y, z: no box of the raw values bounds them.
    for (float w : {0.0f, 2.0f}) {
        const std::vector<ModelVertex> odd = {at(1, 1, 1), at(2, 2, 2, w)};
        EXPECT_FALSE(BoundingBox::around(odd.data(), odd.size()).known) << "w " << w;
    }
}

TEST(BoundingBox, FollowsAPlacementAroundEveryMovedCorner)
{
    BoundingBox box;
    box.low = glm::vec3(-1, 0, -2);
    box.high = glm::vec3(3, 1, 2);
    box.known = true;
    const glm::mat4 placement = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, -5)),
                                                       glm::radians(30.0f), glm::normalize(glm::vec3(1, 2, 0))),
                                           glm::vec3(0.01f, 0.02f, 0.01f));
    const BoundingBox moved = box.transformed(placement);
    ASSERT_TRUE(moved.known);
    glm::vec3 low(1e9f);
    glm::vec3 high(-1e9f);
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 p((corner & 1) ? box.high.x : box.low.x, (corner & 2) ? box.high.y : box.low.y,
                          (corner & 4) ? box.high.z : box.low.z);
        const glm::vec3 q(placement * glm::vec4(p, 1.0f));
        low = glm::min(low, q);
        high = glm::max(high, q);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(moved.low[axis], low[axis], 1e-5f) << "axis " << axis;
        EXPECT_NEAR(moved.high[axis], high[axis], 1e-5f) << "axis " << axis;
    }

    glm::mat4 projective(1.0f);
    projective[2][3] = -1.0f;
    EXPECT_FALSE(box.transformed(projective).known);
    EXPECT_FALSE(BoundingBox{}.transformed(placement).known);
}

TEST(BoundingBox, MeetsASphereByTheNearestPointNotByTheAxes)
{
    BoundingBox box;
    box.low = glm::vec3(0.0f);
    box.high = glm::vec3(1.0f);
    box.known = true;
    struct Case {
        glm::vec3 centre;
        float radius;
        bool meets;
    };
    const Case cases[] = {
        {{0.5f, 0.5f, 0.5f}, 0.1f, true},
        {{3.0f, 0.5f, 0.5f}, 2.01f, true},
        {{3.0f, 0.5f, 0.5f}, 1.99f, false},
        // Within 1.5 of the corner along each axis, but 1.5 x sqrt 3 from it.
        {{-1.5f, -1.5f, -1.5f}, 2.5f, false},
        {{-1.5f, -1.5f, -1.5f}, 2.7f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(box.meetsSphere(c.centre, c.radius), c.meets) << c.centre.x << " radius " << c.radius;
    EXPECT_TRUE(BoundingBox{}.meetsSphere(glm::vec3(100.0f), 0.0f));
}
