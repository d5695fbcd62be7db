// The import's watchdog: past its memory or time budget it ends the process with one line and status 1, even when
// the import has silenced standard error; within the budget it leaves without a word.
#include "ImportBudget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

long residentMiBNow()
{
    long size = 0;
    long resident = 0;
    FILE* statm = fopen("/proc/self/statm", "r");
    if (statm == nullptr || fscanf(statm, "%ld %ld", &size, &resident) != 2)
        resident = 0;
    if (statm != nullptr)
        fclose(statm);
    return resident * (sysconf(_SC_PAGESIZE) / 1024) / 1024;
}

// Memory budgets, from what the watched process holds when the watch begins.
long fewMiBAbove(long resident) { return resident + 64; }
long theProgramsOwn(long) { return ImportBudget::maxResidentMiB; }
long alreadySpent(long resident) { return resident / 2; }

// What the import under watch does: it grows by so many MiB, touching every page, then stalls. The death-test
// child ends on its own after a while, with status 0, should the watchdog never fire.
void stallUnderBudget(long (*memoryBudget)(long), int seconds, long growMiB, bool silenceStandardError)
{
    const ImportBudget budget("model-import", "claims.fbx", memoryBudget(residentMiBNow()), seconds);
    if (silenceStandardError) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(null);
    }
    std::vector<char> grown(static_cast<size_t>(growMiB) << 20, 1);
    std::this_thread::sleep_for(std::chrono::seconds(20));
    // Read back, so that the pages are not optimised away.
    fprintf(stdout, "%d", grown.empty() ? 0 : grown.back());
    std::exit(0);
}

} // namespace

TEST(ImportBudget, PastEitherLimitTheProcessEndsWithItsReason)
{
    struct Case {
        const char* name;
        long (*memoryBudget)(long);
        int seconds;
        long growMiB;
        bool silenceStandardError;
        const char* reason;
    };
    const char* const memory = "grew past the memory budget of [0-9]+ MiB";
    const char* const time = "took longer than the budget of 0 s";
    const Case cases[] = {
        {"memory", fewMiBAbove, ImportBudget::maxSeconds, 160, false, memory},
        {"memory, with standard error silenced", fewMiBAbove, ImportBudget::maxSeconds, 160, true, memory},
        {"time", theProgramsOwn, 0, 0, false, time},
        {"time, with standard error silenced", theProgramsOwn, 0, 0, true, time},
        // Memory is the graver fault, so it is the one named when both are spent.
        {"both: memory named", alreadySpent, 0, 0, false, memory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(stallUnderBudget(c.memoryBudget, c.seconds, c.growMiB, c.silenceStandardError),
                    testing::ExitedWithCode(1),
                    std::string("^model-import: reading claims\\.fbx ") + c.reason +
                        "; the file most likely claims more data than it holds\n$");
    }
}

TEST(ImportBudget, WithinTheBudgetItLeavesQuietly)
{
    EXPECT_EXIT(
        {
            {
                const ImportBudget budget("model-import", "small.obj");
                std::vector<char> grown(static_cast<size_t>(16) << 20, 1);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                fprintf(stdout, "%d", grown.back());
            }
            std::exit(7);
        },
        testing::ExitedWithCode(7), "^$");
}
