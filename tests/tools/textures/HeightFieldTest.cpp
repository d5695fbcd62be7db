// Normal maps from height fields follow the tangent-space convention of the lit shader.
#include "image/HeightField.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Slope {
    const char* name;
    // Height per pixel towards the image's right and towards its bottom row.
    float right;
    float down;
    // Expected signs of the decoded normal's x (image right) and y (image up).
    int signX;
    int signY;
};

float decode(uint8_t value)
{
    return value / 255.0f * 2.0f - 1.0f;
}

int sign(float v)
{
    return v > 0.02f ? 1 : (v < -0.02f ? -1 : 0);
}

} // namespace

class HeightFieldSlopes : public testing::TestWithParam<Slope> {};

// A surface rising towards the right faces left; one rising towards the bottom row faces up the image.
TEST_P(HeightFieldSlopes, NormalLeansAwayFromTheRise)
{
    const Slope slope = GetParam();
    HeightField field(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            field.at(x, y) = slope.right * x + slope.down * y;
    const Picture map = field.toNormalMap(1.0f);
    const uint8_t* p = map.pixel(4, 4);
    const float nx = decode(p[0]);
    const float ny = decode(p[1]);
    const float nz = decode(p[2]);
    EXPECT_EQ(sign(nx), slope.signX);
    EXPECT_EQ(sign(ny), slope.signY);
    EXPECT_GT(nz, 0.0f);
    EXPECT_NEAR(std::sqrt(nx * nx + ny * ny + nz * nz), 1.0f, 0.02f);
    EXPECT_EQ(p[3], 255);
    // A 45-degree slope tilts the normal by 45 degrees.
    if (std::fabs(slope.right) == 1.0f && slope.down == 0.0f) {
        EXPECT_NEAR(nz, std::sqrt(0.5f), 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(Slopes, HeightFieldSlopes,
                         testing::Values(Slope{"flat", 0.0f, 0.0f, 0, 0}, Slope{"risingRight", 1.0f, 0.0f, -1, 0},
                                         Slope{"risingLeft", -1.0f, 0.0f, 1, 0}, Slope{"risingDown", 0.0f, 0.5f, 0, 1},
                                         Slope{"risingUp", 0.0f, -0.5f, 0, -1}, Slope{"diagonal", 0.5f, 0.5f, -1, 1}),
                         [](const testing::TestParamInfo<Slope>& test) { return std::string(test.param.name); });

// Heights are read clamped at the border, as a clamped texture reads its edge, so edge pixels see no cliff.
TEST(HeightField, EdgePixelsOfAPlaneMatchItsInterior)
{
    HeightField field(6, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            field.at(x, y) = 0.3f * x;
    const Picture map = field.toNormalMap(1.0f);
    const uint8_t* inner = map.pixel(3, 3);
    for (int y : {0, 5}) {
        const uint8_t* edge = map.pixel(3, y);
        EXPECT_EQ(edge[0], inner[0]);
        EXPECT_EQ(edge[1], inner[1]);
        EXPECT_EQ(edge[2], inner[2]);
    }
}
