// Image decodes on several threads wait for each other rather than take more memory together than the bound.
#include "assets/DecodeBudget.h"

namespace {

// Three maps of 4096 x 4096 decode side by side; larger ones take their turns.
constexpr uint64_t imageDecodeBytes = uint64_t{3} * 4096 * 4096 * 4;

} // namespace

DecodeBudget::DecodeBudget(uint64_t totalBytes)
    : total(totalBytes)
{
}

void DecodeBudget::take(uint64_t bytes)
{
    std::unique_lock<std::mutex> lock(mutex);
    freed.wait(lock, [&] { return inUse == 0 || inUse + bytes <= total; });
    inUse += bytes;
}

void DecodeBudget::give(uint64_t bytes)
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        inUse -= bytes;
    }
    freed.notify_all();
}

DecodeBudget& DecodeBudget::images()
{
    static DecodeBudget budget(imageDecodeBytes);
    return budget;
}
