// The fireball's corners, found from the level's circuit, against the four fixed tests the scene made before.
#include "game/FireballCircuit.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

const std::array<level::FireballCorner, 4> builtInCorners = {{
    {{24.0f, 1.2f, 27.0f}, {-1.5f, -0.2f, 0.0f}, {-1.4f, -0.15f, 0.0f}},
    {{18.0f, 0.4f, 27.0f}, {0.0f, 0.2f, -1.5f}, {0.0f, 0.15f, -1.4f}},
    {{18.0f, 1.2f, 21.0f}, {1.5f, -0.2f, 0.0f}, {1.4f, -0.15f, 0.0f}},
    {{24.0f, 0.4f, 21.0f}, {0.0f, 0.2f, 1.5f}, {0.0f, 0.15f, 1.4f}},
}};

// The scene's own tests, as they stood, naming the corner by its index in the list above; -1 for none.
int fixedCorner(float x, float z)
{
    if (x < 18.0f && z > 24.0f)
        return 1;
    if (z < 21.0f && x < 21.0f)
        return 2;
    if (x > 24.0f && z < 24.0f)
        return 3;
    if (z > 27.0f && x > 21.0f)
        return 0;
    return -1;
}

} // namespace

TEST(FireballCircuit, FindsTheCornersTheFixedTestsFoundOnAndAroundTheirLines)
{
    const game::FireballCircuit circuit(builtInCorners);
    int found = 0;
    // Every quarter unit over the square and a margin, with the lines themselves and a hair either side of them.
    std::vector<float> coordinates;
    for (float c = 15.0f; c <= 30.0f; c += 0.25f)
        coordinates.push_back(c);
    for (float line : {18.0f, 21.0f, 24.0f, 27.0f}) {
        coordinates.push_back(std::nextafter(line, 0.0f));
        coordinates.push_back(std::nextafter(line, 100.0f));
    }
    for (float x : coordinates) {
        for (float z : coordinates) {
            const level::FireballCorner* corner = circuit.cornerReached(glm::vec3(x, 1.0f, z));
            const int index = corner == nullptr ? -1 : static_cast<int>(corner - &circuit.start());
            EXPECT_EQ(index, fixedCorner(x, z)) << "at x " << x << ", z " << z;
            found += index >= 0 ? 1 : 0;
        }
    }
    EXPECT_GT(found, 0);
}
