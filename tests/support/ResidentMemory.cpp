// The resident peak of a process, read from /proc.
#include "support/ResidentMemory.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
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

long childrenPeakMiB(pid_t parent)
{
    long peak = 0;
    DIR* processes = opendir("/proc");
    if (processes == nullptr)
        return 0;
    while (const dirent* entry = readdir(processes)) {
        const pid_t pid = static_cast<pid_t>(std::atol(entry->d_name));
        if (pid <= 0)
            continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        // The parent's id is the second field after the name, which ends at the last parenthesis.
        const size_t nameEnd = line.rfind(')');
        if (nameEnd != std::string::npos && std::atol(line.c_str() + line.find(' ', nameEnd + 2)) == parent)
            peak = std::max(peak, residentPeakMiB(pid));
    }
    closedir(processes);
    return peak;
}
