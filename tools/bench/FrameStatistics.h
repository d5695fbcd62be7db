// Mean, median, 95th percentile and maximum of a series of times or counts.
#pragma once

#include <cstddef>
#include <vector>

struct FrameStatistics {
    size_t count = 0;
    double mean = 0;
    double median = 0;
    double percentile95 = 0;
    double maximum = 0;

    static FrameStatistics of(std::vector<double> samples);
};
