// Mean, median and 95th percentile of a series of times.
#pragma once

#include <cstddef>
#include <vector>

struct FrameStatistics {
    size_t count = 0;
    double mean = 0;
    double median = 0;
    double percentile95 = 0;

    static FrameStatistics of(std::vector<double> samples);
};
