// The memory and time budget of one import, watched from a thread of its own.
#include "ImportBudget.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

long residentMiB()
{
    FILE* statm = fopen("/proc/self/statm", "r");
    if (statm == nullptr)
        return 0;
    long size = 0;
    long resident = 0;
    const int read = fscanf(statm, "%ld %ld", &size, &resident);
    fclose(statm);
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) / 1024 : 0;
}

} // namespace

ImportBudget::ImportBudget(std::string programName, std::string inputPath, long memoryMiB, int seconds)
    : program(std::move(programName)), input(std::move(inputPath)), residentLimitMiB(memoryMiB), secondsLimit(seconds),
      report(dup(2)), watcher([this] { watch(); })
{
}

ImportBudget::~ImportBudget()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    stopped.notify_one();
    watcher.join();
    close(report);
}

void ImportBudget::watch()
{
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(mutex);
    while (!stopped.wait_for(lock, std::chrono::milliseconds(20), [this] { return done; })) {
        std::string reason;
        if (residentMiB() > residentLimitMiB)
            reason = "grew past the memory budget of " + std::to_string(residentLimitMiB) + " MiB";
        else if (std::chrono::steady_clock::now() - start > std::chrono::seconds(secondsLimit))
            reason = "took longer than the budget of " + std::to_string(secondsLimit) + " s";
        if (reason.empty())
            continue;
        // The import is still running on the main thread, so the process ends from here, without unwinding it.
        dprintf(report, "%s: reading %s %s; the file most likely claims more data than it holds\n", program.c_str(),
                input.c_str(), reason.c_str());
        _exit(1);
    }
}
