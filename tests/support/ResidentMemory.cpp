// The resident peak of a process, read from /proc.
#include "support/ResidentMemory.h"

#include <cstdlib>
#include <fstream>
#include <string>

long residentPeakMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6) / 1024;
    }
    return 0;
}
