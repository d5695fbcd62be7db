// A bound on the memory that image decodes running at the same time may take together.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

class DecodeBudget {
public:
    explicit DecodeBudget(uint64_t totalBytes);

    // Waits until bytes fit beside the decodes already running; a decode alone always fits.
    void take(uint64_t bytes);
    void give(uint64_t bytes);

    // The budget of every image decode in the process.
    static DecodeBudget& images();

private:
    const uint64_t total;
    uint64_t inUse = 0;
    std::mutex mutex;
    std::condition_variable freed;
};
