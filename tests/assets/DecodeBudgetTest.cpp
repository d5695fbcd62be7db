// The bound on image decodes that run together: a decode that would pass it waits for one that ends.
#include "assets/DecodeBudget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST(DecodeBudget, ADecodeThatDoesNotFitWaitsAndOneAloneAlwaysFits)
{
    DecodeBudget budget(100);
    // Larger than the whole budget, and alone: it must not wait for ever.
    budget.take(150);
    budget.give(150);

    budget.take(60);
    std::atomic<bool> secondRunning{false};
    std::thread second([&] {
        budget.take(60);
        secondRunning = true;
        budget.give(60);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(secondRunning) << "two decodes of 60 ran together within 100";
    budget.give(60);
    second.join();
    EXPECT_TRUE(secondRunning);

    // Two that fit side by side do not wait for each other.
    budget.take(40);
    budget.take(40);
    budget.give(40);
    budget.give(40);
}

} // namespace
