// The route's windows cover every frame once, line up with the floor's frames and name the heaviest stretch.
#include "RouteWindows.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The scene's frames as the bench keeps them: every second frame only, the others having their passes timed.
std::vector<RouteSample> everySecondFrame(long first, long last, const std::function<double(long)>& ms)
{
    std::vector<RouteSample> samples;
    for (long n = first; n <= last; ++n)
        if (n % 2 == 0)
            samples.push_back({n, ms(n)});
    return samples;
}

std::vector<RouteSample> everyFrame(long first, long last, const std::function<double(long)>& ms)
{
    std::vector<RouteSample> samples;
    for (long n = first; n <= last; ++n)
        samples.push_back({n, ms(n)});
    return samples;
}

} // namespace

TEST(RouteWindows, CoverTheRouteFromEndToEndWithoutGapOrOverlap)
{
    struct Case {
        long lastFrame;
        size_t windows;
        long lastWindowFirst;
    };
    // Frame 0 is the first frame, which the bench leaves out; a route shorter than a window is one window.
    const Case cases[] = {{29, 1, 1}, {400, 1, 1}, {401, 2, 401}, {800, 2, 401}, {2519, 7, 2401}};
    const auto flat = [](long) { return 10.0; };
    for (const Case& c : cases) {
        const RouteWindows route =
            RouteWindows::of(everySecondFrame(1, c.lastFrame, flat), everyFrame(1, c.lastFrame, flat), 1,
                             c.lastFrame, 1.0 / 60.0);
        const std::vector<RouteWindow>& windows = route.windows();
        ASSERT_EQ(windows.size(), c.windows) << c.lastFrame;
        EXPECT_EQ(windows.front().firstFrame, 1) << c.lastFrame;
        EXPECT_EQ(windows.back().firstFrame, c.lastWindowFirst) << c.lastFrame;
        EXPECT_EQ(windows.back().lastFrame, c.lastFrame) << c.lastFrame;
        size_t floorFrames = 0;
        for (size_t i = 0; i < windows.size(); ++i) {
            floorFrames += windows[i].floorCount;
            EXPECT_LE(windows[i].lastFrame - windows[i].firstFrame + 1, RouteWindows::windowFrames);
            EXPECT_NEAR(windows[i].endSeconds - windows[i].startSeconds,
                        static_cast<double>(windows[i].lastFrame - windows[i].firstFrame + 1) / 60.0, 1e-9);
            if (i > 0) {
                EXPECT_EQ(windows[i].firstFrame, windows[i - 1].lastFrame + 1) << c.lastFrame;
                EXPECT_DOUBLE_EQ(windows[i].startSeconds, windows[i - 1].endSeconds) << c.lastFrame;
            }
        }
        EXPECT_EQ(floorFrames, static_cast<size_t>(c.lastFrame)) << c.lastFrame;
        EXPECT_LT(route.heaviest(), windows.size());
    }
}

TEST(RouteWindows, HeaviestIsTheStretchFurthestAboveItsOwnFloor)
{
    // Frames 401 to 800 are the slowest in absolute terms, but their floor is slow too; frames 801 to 1000
    // stand furthest above theirs.
    const auto scene = [](long n) { return n <= 400 ? 15.0 : n <= 800 ? 40.0 : 24.0; };
    const auto floor = [](long n) { return n <= 400 ? 10.0 : n <= 800 ? 32.0 : 12.0; };
    const RouteWindows route =
        RouteWindows::of(everySecondFrame(1, 1000, scene), everyFrame(1, 1000, floor), 1, 1000, 0.5);
    ASSERT_EQ(route.windows().size(), 3u);
    EXPECT_EQ(route.heaviest(), 2u);
    const RouteWindow& heaviest = route.windows()[route.heaviest()];
    EXPECT_DOUBLE_EQ(heaviest.medianMs, 24.0);
    EXPECT_DOUBLE_EQ(heaviest.floorMedianMs, 12.0);
    EXPECT_DOUBLE_EQ(heaviest.ratio(), 2.0);
    EXPECT_DOUBLE_EQ(heaviest.startSeconds, 400.5);
    EXPECT_DOUBLE_EQ(heaviest.endSeconds, 500.5);
    EXPECT_DOUBLE_EQ(route.windows()[1].ratio(), 1.25);
}

TEST(RouteWindows, MediansAreTakenOverTheWindowsOwnFramesOnly)
{
    // A slow spike inside the first window moves neither its median nor the second window's.
    const auto scene = [](long n) { return n == 100 || n == 102 || n == 104 ? 500.0 : static_cast<double>(n > 400 ? 20 : 10); };
    const auto floor = [](long n) { return n > 400 ? 16.0 : 8.0; };
    const RouteWindows route =
        RouteWindows::of(everySecondFrame(1, 800, scene), everyFrame(1, 800, floor), 1, 800, 1.0 / 60.0);
    ASSERT_EQ(route.windows().size(), 2u);
    EXPECT_EQ(route.windows()[0].count, 200u);
    EXPECT_EQ(route.windows()[0].floorCount, 400u);
    EXPECT_DOUBLE_EQ(route.windows()[0].medianMs, 10.0);
    EXPECT_DOUBLE_EQ(route.windows()[1].medianMs, 20.0);
    EXPECT_DOUBLE_EQ(route.windows()[1].floorMedianMs, 16.0);
}

TEST(RouteWindows, WindowWithoutFloorFramesHasNoRatio)
{
    // The floor run can fail and leave no frames; no window may then claim to be infinitely heavy.
    const RouteWindows route =
        RouteWindows::of(everySecondFrame(1, 500, [](long) { return 10.0; }), {}, 1, 500, 1.0 / 60.0);
    ASSERT_EQ(route.windows().size(), 2u);
    for (const RouteWindow& w : route.windows())
        EXPECT_EQ(w.ratio(), 0.0);
    EXPECT_EQ(route.heaviest(), 0u);
}

TEST(RouteWindows, EmptyRouteHasNoWindows)
{
    const RouteWindows route = RouteWindows::of({}, {}, 1, 0, 1.0 / 60.0);
    EXPECT_TRUE(route.windows().empty());
    EXPECT_EQ(route.heaviest(), 0u);
}
