// Frames of the filmed route, fixed step and seed: the unlit corridor is dim but readable, the torch-lit room keeps its contrast.
#include "app/DemoScene.h"
#include "support/FrameGrabber.h"
#include "support/GlTest.h"
#include "support/PictureFiles.h"

#include <GL/glew.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using RoutePicture = GlTest;

namespace {

double brightness(const Picture& picture, int x, int y)
{
    return (picture.at(x, y, 0) + picture.at(x, y, 1) + picture.at(x, y, 2)) / 3.0;
}

double percentile(const Picture& picture, double share)
{
    std::vector<double> values;
    values.reserve(static_cast<size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            values.push_back(brightness(picture, x, y));
    const auto at = values.begin() + static_cast<long>(share * (values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

// The share of a grid of pixels, 3 apart, that differ from the next one across or down by 2 of 255 or more:
// where joints and edges can be told from the stone around them.
double edgeShare(const Picture& picture)
{
    int edges = 0;
    int total = 0;
    for (int y = 0; y + 3 < picture.height; y += 3) {
        for (int x = 0; x + 3 < picture.width; x += 3) {
            const double here = brightness(picture, x, y);
            const double step = std::max(std::abs(here - brightness(picture, x + 3, y)),
                                         std::abs(here - brightness(picture, x, y + 3)));
            edges += step >= 2.0 ? 1 : 0;
            ++total;
        }
    }
    return static_cast<double>(edges) / total;
}

double meanChannel(const Picture& picture, int channel)
{
    double sum = 0.0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            sum += picture.at(x, y, channel);
    return sum / (static_cast<double>(picture.width) * picture.height);
}

} // namespace

TEST_F(RoutePicture, UnlitCorridorIsDimButTheTorchLitRoomKeepsItsContrast)
{
    const float dt = 1.0f / 60.0f;
    // At 4 s the torch lights the gold behind the portcullis; at 7 s the eye is in the corridor no light reaches.
    const long torchLitFrame = 240;
    const long corridorFrame = 420;
    srand(1);
    FrameGrabber grabber(*window);
    Picture torchLit;
    Picture corridor;
    {
        DemoScene scene(window);
        // Drawing changes nothing of the scene's state, so only the two frames looked at are drawn.
        for (long n = 1; n <= corridorFrame; ++n) {
            if (n != torchLitFrame && n != corridorFrame) {
                scene.update(dt);
                continue;
            }
            stepScene(scene, dt, &grabber);
            (n == torchLitFrame ? torchLit : corridor) = grabber.picture;
        }
    }
    saveArtefact(torchLit, "route_torch_lit");
    saveArtefact(corridor, "route_unlit_corridor");

    EXPECT_GE(percentile(corridor, 0.5), 9.5);
    EXPECT_GT(edgeShare(corridor), 0.15);
    // Dim is not bright: the corridor stays well below the torch-lit room.
    EXPECT_LT(percentile(corridor, 0.9), 30.0);

    const double median = percentile(torchLit, 0.5);
    EXPECT_GT(percentile(torchLit, 0.9), 3.0 * median);
    EXPECT_LT(percentile(torchLit, 0.1), 0.7 * median);
    // Torchlight is warm.
    EXPECT_GT(meanChannel(torchLit, 0), 2.5 * meanChannel(torchLit, 2));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
