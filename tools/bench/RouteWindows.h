// The route cut into consecutive windows of frames, each with its median frame beside the floor's over the same frames.
#pragma once

#include <cstddef>
#include <vector>

// One frame's time with its number in the route (frame 0 being the first frame drawn).
struct RouteSample {
    long frame;
    double ms;
};

struct RouteWindow {
    long firstFrame = 0;
    long lastFrame = 0;
    double startSeconds = 0;
    double endSeconds = 0;
    size_t count = 0;
    double medianMs = 0;
    size_t floorCount = 0;
    double floorMedianMs = 0;

    double ratio() const { return floorMedianMs > 0 ? medianMs / floorMedianMs : 0.0; }
};

class RouteWindows {
public:
    static constexpr long windowFrames = 400;

    // Windows of `windowFrames` route frames from `firstFrame` to `lastFrame`, the last one holding what is left.
    static RouteWindows of(const std::vector<RouteSample>& frames, const std::vector<RouteSample>& floor,
                           long firstFrame, long lastFrame, double dt);

    const std::vector<RouteWindow>& windows() const { return list; }
    // The window whose median stands highest over its floor's; 0 when there are none.
    size_t heaviest() const { return heaviestIndex; }

private:
    std::vector<RouteWindow> list;
    size_t heaviestIndex = 0;
};
