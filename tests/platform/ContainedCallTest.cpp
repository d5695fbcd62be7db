// A contained call's child process: its answer comes back whole, and each way the work can fail ends the work alone,
// within the limits, named for what it was.
#include "platform/ContainedCall.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Ending = ContainedCall::Ending;

ContainedCall::Limits smallLimits()
{
    ContainedCall::Limits limits;
    limits.processorSeconds = 1;
    limits.clockSeconds = 1.5;
    limits.memoryBytes = size_t{64} << 20;
    limits.answerBytes = size_t{4} << 20;
    return limits;
}

struct FailingWork {
    const char* name;
    std::function<std::string()> work;
    Ending ending;
};

void PrintTo(const FailingWork& c, std::ostream* out)
{
    *out << c.name;
}

const std::vector<FailingWork> failingWorks = {
    {"crash", [] { std::raise(SIGSEGV); return std::string("after"); }, Ending::crashed},
    {"abort", [] { std::abort(); return std::string(); }, Ending::crashed},
    {"throw", []() -> std::string { throw std::runtime_error("no"); }, Ending::crashed},
    {"spin", [] { for (volatile unsigned spin = 0;; spin = spin + 1) {} return std::string(); }, Ending::outOfTime},
    {"wait", [] { std::this_thread::sleep_for(std::chrono::seconds(60)); return std::string(); }, Ending::outOfTime},
    {"allocate",
     [] {
         std::vector<std::unique_ptr<char[]>> blocks;
         for (;;) {
             blocks.emplace_back(new char[1 << 20]);
             std::memset(blocks.back().get(), 1, 1 << 20);
         }
         return std::string();
     },
     Ending::outOfMemory},
    {"answer_too_long", [] { return std::string((size_t{4} << 20) + 1, 'x'); }, Ending::answerTooLong},
};

class FailingWorks : public ::testing::TestWithParam<FailingWork> {
};

} // namespace

TEST(ContainedCall, BringsBackTheWholeAnswerAndNothingElse)
{
    // Longer than a pipe holds, so that it is read while it is written.
    std::string long_answer(size_t{1} << 20, 'a');
    for (size_t i = 0; i < long_answer.size(); i += 4093)
        long_answer[i] = static_cast<char>(i);
    int touched = 0;
    const ContainedCall::Outcome outcome = ContainedCall::run(
        [&] {
            // The child's own copy: the program's stays as it was.
            touched = 1;
            // What the work prints goes nowhere, and a file it writes stays empty.
            fprintf(stderr, "noise from the work\n");
            FILE* file = tmpfile();
            const bool wrote = file != nullptr && fputs("x", file) >= 0 && fflush(file) == 0;
            return long_answer + (wrote ? "wrote" : "refused");
        },
        smallLimits());
    ASSERT_EQ(outcome.ending, Ending::answered) << outcome.detail;
    EXPECT_EQ(outcome.answer, long_answer + "refused");
    EXPECT_EQ(touched, 0);
}

TEST_P(FailingWorks, EndWithinTheLimitsNamedForWhatTheyDid)
{
    const FailingWork& c = GetParam();
    const auto start = std::chrono::steady_clock::now();
    const ContainedCall::Outcome outcome = ContainedCall::run(c.work, smallLimits());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(outcome.ending, c.ending) << outcome.detail;
    EXPECT_EQ(outcome.answer, "");
    // The clock's limit and a turn of the watch, with room for a loaded machine.
    EXPECT_LT(seconds, smallLimits().clockSeconds + 1.0);
    if (c.ending == Ending::crashed) {
        EXPECT_FALSE(outcome.detail.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Work, FailingWorks, ::testing::ValuesIn(failingWorks),
                         [](const ::testing::TestParamInfo<FailingWork>& test) { return test.param.name; });
