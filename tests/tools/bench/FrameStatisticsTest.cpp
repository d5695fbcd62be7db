// The bench's summary of frame times: mean, median and nearest-rank 95th percentile, in any order of arrival.
#include "FrameStatistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

// 1, 2, ..., n milliseconds, shuffled so that nothing depends on the order the frames were timed in.
std::vector<double> shuffledRamp(size_t n)
{
    std::vector<double> samples(n);
    std::iota(samples.begin(), samples.end(), 1.0);
    std::shuffle(samples.begin(), samples.end(), std::mt19937(static_cast<unsigned>(n)));
    return samples;
}

// Frames of 10 ms and one of 200 ms last.
std::vector<double> withStall(size_t steadyFrames)
{
    std::vector<double> samples(steadyFrames, 10.0);
    samples.push_back(200.0);
    return samples;
}

} // namespace

TEST(FrameStatistics, SmallSeriesGiveTheirMeanMedianAndPercentile)
{
    struct Case {
        const char* name;
        std::vector<double> samples;
        double mean;
        double median;
        double percentile95;
    };
    const Case cases[] = {
        {"nothing timed", {}, 0, 0, 0},
        {"one frame", {16.5}, 16.5, 16.5, 16.5},
        {"two frames: the median between them, the percentile the slower", {10, 20}, 15, 15, 20},
        {"odd count: the middle one", {30, 10, 20}, 20, 20, 30},
        // A single stall moves the mean, not the median; it is the percentile only while it is more than 5 %.
        {"a stall in twenty frames", withStall(19), 19.5, 10, 10},
        {"a stall in nineteen frames", withStall(18), 20, 10, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameStatistics statistics = FrameStatistics::of(c.samples);
        EXPECT_EQ(statistics.count, c.samples.size());
        EXPECT_DOUBLE_EQ(statistics.mean, c.mean);
        EXPECT_DOUBLE_EQ(statistics.median, c.median);
        EXPECT_DOUBLE_EQ(statistics.percentile95, c.percentile95);
    }
}

// Where 95 % of the count is a whole number, the percentile is exactly that sample: a rank computed in floating
// point that lands a hair above the whole number would take the next one.
TEST(FrameStatistics, PercentileIsTheNearestRankWhereNinetyFivePercentIsWhole)
{
    for (size_t n : {20u, 40u, 60u, 100u, 220u, 1000u, 2520u, 10000u}) {
        SCOPED_TRACE(n);
        const FrameStatistics statistics = FrameStatistics::of(shuffledRamp(n));
        EXPECT_DOUBLE_EQ(statistics.percentile95, static_cast<double>(n / 20 * 19));
        EXPECT_DOUBLE_EQ(statistics.mean, (static_cast<double>(n) + 1) / 2);
    }
}

// Between whole ranks the percentile rounds up: at least 95 % of the frames are no slower than it.
TEST(FrameStatistics, PercentileRoundsTheRankUp)
{
    struct Case {
        size_t count;
        double percentile95;
    };
    const Case cases[] = {{2, 2}, {19, 19}, {21, 20}, {39, 38}, {101, 96}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const std::vector<double> samples = shuffledRamp(c.count);
        const FrameStatistics statistics = FrameStatistics::of(samples);
        EXPECT_DOUBLE_EQ(statistics.percentile95, c.percentile95);
        const auto noSlower = std::count_if(samples.begin(), samples.end(),
                                            [&](double ms) { return ms <= statistics.percentile95; });
        EXPECT_GE(static_cast<double>(noSlower), 0.95 * static_cast<double>(c.count));
    }
}
