// A watch on one import's memory and time: the import library believes counts that a file claims, so a broken file
// could grow the process without end; past the budget the program ends with a reason and status 1.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class ImportBudget {
public:
    static constexpr long maxResidentMiB = 2048;
    static constexpr int maxSeconds = 120;

    // Watches until destroyed; tests ask for tighter limits than the program's.
    ImportBudget(std::string program, std::string input, long memoryMiB = maxResidentMiB, int seconds = maxSeconds);
    ~ImportBudget();

    ImportBudget(const ImportBudget&) = delete;
    ImportBudget& operator=(const ImportBudget&) = delete;

private:
    void watch();

    std::string program;
    std::string input;
    long residentLimitMiB;
    int secondsLimit;
    // Standard error as it was when the watch began, kept whatever the import does to it meanwhile.
    int report;
    std::mutex mutex;
    std::condition_variable stopped;
    bool done = false;
    std::thread watcher;
};
