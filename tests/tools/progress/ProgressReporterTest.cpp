// Progress lines: what they say, and that they reach a terminal but never a pipe or a file.
#include "ProgressReporter.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// Everything that is waiting on a descriptor, without blocking.
std::string drain(int fd)
{
    std::string text;
    char buffer[4096];
    pollfd ready{fd, POLLIN, 0};
    while (poll(&ready, 1, 100) > 0 && (ready.revents & POLLIN) != 0) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        text.append(buffer, static_cast<size_t>(got));
    }
    return text;
}

} // namespace

TEST(ProgressReporter, LineGivesCountElapsedAndEstimate)
{
    const ProgressReporter progress("dungeon-film", "frames", 1200, nullptr);
    struct Case {
        long done;
        double elapsed;
        const char* line;
    };
    const Case cases[] = {
        {0, 0.0, "dungeon-film: 0 of 1200 frames, 0.0 s elapsed, estimating"},
        {300, 2.5, "dungeon-film: 300 of 1200 frames, 2.5 s elapsed, about 7.5 s to go"},
        {600, 45.0, "dungeon-film: 600 of 1200 frames, 45.0 s elapsed, about 45.0 s to go"},
        {100, 30.0, "dungeon-film: 100 of 1200 frames, 30.0 s elapsed, about 5 min 30 s to go"},
        {1200, 125.4, "dungeon-film: 1200 of 1200 frames, 2 min 05 s elapsed"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(progress.describe(c.done, c.elapsed), c.line);
}

TEST(ProgressReporter, QuietOnAPipe)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::FILE* writeEnd = fdopen(ends[1], "w");
    {
        ProgressReporter progress("soak", "frames", 10, writeEnd);
        EXPECT_FALSE(progress.shown());
        for (long n = 1; n <= 10; ++n)
            progress.advance(n);
    }
    fclose(writeEnd);
    EXPECT_EQ(drain(ends[0]), "");
    close(ends[0]);
}

TEST(ProgressReporter, RedrawsOneLineOnATerminalAndEndsOnTheLastCount)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    std::FILE* stream = fdopen(terminal, "w");
    {
        ProgressReporter progress("soak", "frames", 5000, stream);
        EXPECT_TRUE(progress.shown());
        // Far more counts than redraws: the line is drawn at first, then a few times a second.
        for (long n = 1; n <= 4999; ++n)
            progress.advance(n);
    }
    const std::string shown = drain(master);
    fclose(stream);
    close(master);

    EXPECT_EQ(shown.rfind("\rsoak: 1 of 5000 frames", 0), 0u) << shown;
    EXPECT_LT(shown.size(), 400u) << shown;
    // The counts that came between redraws still end with the last one standing, on a line of its own.
    const std::string last = "\rsoak: 4999 of 5000 frames";
    ASSERT_NE(shown.rfind(last), std::string::npos) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 2), "\r\n") << "a terminal shows the newline as CR LF";
    EXPECT_EQ(shown.find('\n'), shown.size() - 1) << shown;
}
