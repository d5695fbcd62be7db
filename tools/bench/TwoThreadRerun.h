// The same bench run again in a child process on two rasteriser threads, as on a machine with few cores.
#pragma once

#include "FrameStatistics.h"

#include <string>
#include <vector>

class TwoThreadRerun {
public:
    // The child is this program with `arguments` (which must ask for JSON), LP_NUM_THREADS=2 in its environment.
    static TwoThreadRerun run(const std::vector<std::string>& arguments);

    // False when the child could not be started, failed or printed figures that could not be read.
    bool ran = false;
    FrameStatistics frame;
    FrameStatistics passThrough;
};
