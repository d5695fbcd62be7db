// Mean, median, 95th percentile and maximum of a series of times or counts.
#include "FrameStatistics.h"

#include <algorithm>
#include <cmath>
#include <numeric>

FrameStatistics FrameStatistics::of(std::vector<double> samples)
{
    FrameStatistics statistics;
    statistics.count = samples.size();
    if (samples.empty())
        return statistics;
    std::sort(samples.begin(), samples.end());
    statistics.mean = std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
    const size_t middle = samples.size() / 2;
    statistics.median = samples.size() % 2 == 1 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2.0;
    // Nearest rank: the smallest sample that at least 95 % of the samples do not exceed.
    const size_t rank = static_cast<size_t>(std::ceil(0.95 * static_cast<double>(samples.size())));
    statistics.percentile95 = samples[std::max<size_t>(rank, 1) - 1];
    statistics.maximum = samples.back();
    return statistics;
}
