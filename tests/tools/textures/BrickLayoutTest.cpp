// Brick layouts: where a point lies, on a stone or in a joint, and which stone it is.
#include "textures/BrickLayout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Two courses of 40 pixels; the upper with stones 0..100 and 100..200, the lower with 0..60, 60..200.
BrickLayout twoCourses()
{
    return BrickLayout({{0.0f, 40.0f, {0.0f, 100.0f, 200.0f}}, {40.0f, 80.0f, {0.0f, 60.0f, 200.0f}}}, 6.0f, 4.0f);
}

struct Probe {
    const char* where;
    float x;
    float y;
    int id;
    // Expected signed distance to the stone's outline: negative on the stone.
    float distance;
};

} // namespace

class BrickLayoutProbes : public testing::TestWithParam<Probe> {};

TEST_P(BrickLayoutProbes, FindsTheStoneAndTheDistanceToItsOutline)
{
    const Probe probe = GetParam();
    const BrickLayout::Cell cell = twoCourses().locate(probe.x, probe.y);
    EXPECT_EQ(cell.id, probe.id);
    EXPECT_NEAR(cell.distance, probe.distance, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Probes, BrickLayoutProbes,
                         testing::Values(
                             // The middle of the first stone lies 17 pixels inside its top and bottom (half a joint off 20).
                             Probe{"firstStoneMiddle", 50.0f, 20.0f, 0, -17.0f},
                             // Right on the joint between the first two stones: half a joint away from both.
                             Probe{"verticalJoint", 100.0f, 20.0f, 1, 3.0f},
                             Probe{"justLeftOfJoint", 99.0f, 20.0f, 0, 2.0f},
                             Probe{"secondStone", 150.0f, 10.0f, 1, -7.0f},
                             // The lower course numbers its stones after those of the upper one.
                             Probe{"lowerCourseFirst", 30.0f, 60.0f, 2, -17.0f},
                             Probe{"lowerCourseSecondInJoint", 61.0f, 60.0f, 3, 2.0f},
                             Probe{"horizontalJoint", 150.0f, 40.0f, 3, 3.0f},
                             // A rounded corner: the point at the inset corner lies outside the rounded outline.
                             Probe{"insetCorner", 3.0f, 3.0f, 0, 4.0f * std::sqrt(2.0f) - 4.0f}),
                         [](const testing::TestParamInfo<Probe>& test) { return std::string(test.param.where); });

// Points beyond the layout belong to its outermost stones, so warped coordinates never fall through.
TEST(BrickLayout, PointsOutsideBelongToTheNearestCourseAndStone)
{
    const BrickLayout layout = twoCourses();
    EXPECT_EQ(layout.locate(-5.0f, -5.0f).id, 0);
    EXPECT_EQ(layout.locate(250.0f, 10.0f).id, 1);
    EXPECT_EQ(layout.locate(10.0f, 95.0f).id, 2);
    EXPECT_GT(layout.locate(-5.0f, 20.0f).distance, 0.0f);
}

// Random layouts fill the picture with whole courses and stagger the joints between them.
TEST(BrickLayout, RandomLayoutCoversThePictureWithStaggeredJoints)
{
    const int size = 512;
    const BrickLayout layout = BrickLayout::random(size, size, 44.0f, 60.0f, 62.0f, 150.0f, 6.0f, 6.0f, 7);
    int stonePixels = 0;
    int jointPixels = 0;
    for (int y = 0; y < size; y += 2)
        for (int x = 0; x < size; x += 2)
            (layout.locate(x + 0.5f, y + 0.5f).distance < 0.0f ? stonePixels : jointPixels)++;
    // Joints of 6 pixels between stones of about 50 x 100 take roughly a sixth of the picture.
    const double jointShare = static_cast<double>(jointPixels) / (stonePixels + jointPixels);
    EXPECT_GT(jointShare, 0.08);
    EXPECT_LT(jointShare, 0.3);
    // The same seed gives the same layout.
    const BrickLayout again = BrickLayout::random(size, size, 44.0f, 60.0f, 62.0f, 150.0f, 6.0f, 6.0f, 7);
    for (int y = 0; y < size; y += 37)
        for (int x = 0; x < size; x += 29)
            EXPECT_EQ(layout.locate(x, y).id, again.locate(x, y).id);
}

// Flush courses begin and end with a joint, so that copies laid side by side meet along a joint.
TEST(BrickLayout, FlushEndsPutAJointOnBothEdges)
{
    const int size = 512;
    const BrickLayout layout = BrickLayout::random(size, size, 92.0f, 140.0f, 100.0f, 210.0f, 6.0f, 12.0f, 41, BrickLayout::Ends::Flush);
    for (int y = 0; y < size; y += 5) {
        SCOPED_TRACE(y);
        EXPECT_GT(layout.locate(0.5f, y + 0.5f).distance, 0.0f);
        EXPECT_GT(layout.locate(size - 0.5f, y + 0.5f).distance, 0.0f);
    }
    // Inside, the stones still fill most of the picture.
    int onStone = 0;
    for (int x = 16; x < size - 16; ++x)
        onStone += layout.locate(x + 0.5f, 60.5f).distance < 0.0f ? 1 : 0;
    EXPECT_GT(onStone, (size - 32) * 3 / 4);
}
