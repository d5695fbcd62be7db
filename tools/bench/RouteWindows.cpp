// The route cut into consecutive windows of frames, each with its median frame beside the floor's over the same frames.
#include "RouteWindows.h"

#include "FrameStatistics.h"

#include <algorithm>

namespace {

// Both ends count, and the samples keep their order. Selecting by frame number lets two series
// with different gaps share the same windows.
std::vector<double> timesWithin(const std::vector<RouteSample>& samples, long first, long last)
{
    std::vector<double> ms;
    for (const RouteSample& sample : samples)
        if (sample.frame >= first && sample.frame <= last)
            ms.push_back(sample.ms);
    return ms;
}

} // namespace

RouteWindows RouteWindows::of(const std::vector<RouteSample>& frames, const std::vector<RouteSample>& floor,
                              long firstFrame, long lastFrame, double dt)
{
    RouteWindows result;
    for (long first = firstFrame; first <= lastFrame; first += windowFrames) {
        RouteWindow window;
        window.firstFrame = first;
        // The last window is cut short: frames 1 to 2519 give 1 to 400, 401 to 800 and so on, then
        // 2401 to 2519 with 119 frames.
        window.lastFrame = std::min(first + windowFrames - 1, lastFrame);
        window.startSeconds = static_cast<double>(window.firstFrame) * dt;
        // The end is that of the last frame, so it equals the next window's start.
        window.endSeconds = static_cast<double>(window.lastFrame + 1) * dt;
        const FrameStatistics scene = FrameStatistics::of(timesWithin(frames, window.firstFrame, window.lastFrame));
        const FrameStatistics under = FrameStatistics::of(timesWithin(floor, window.firstFrame, window.lastFrame));
        window.count = scene.count;
        window.medianMs = scene.median;
        window.floorCount = under.count;
        window.floorMedianMs = under.median;
        // This must come before the push, while the list's size is still this window's index.
        // Index 0 already stands for the first window, and a tie keeps the earlier one.
        if (!result.list.empty() && window.ratio() > result.list[result.heaviestIndex].ratio())
            result.heaviestIndex = result.list.size();
        result.list.push_back(window);
    }
    return result;
}
