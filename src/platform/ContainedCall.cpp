// The child process that a contained call runs in on the desktop, and the call in the page, which has none.
#include "platform/ContainedCall.h"

#ifdef __EMSCRIPTEN__

ContainedCall::Outcome ContainedCall::run(const std::function<std::string()>& work, const Limits& limits)
{
    Outcome outcome;
    outcome.answer = work();
    outcome.ending = outcome.answer.size() > limits.answerBytes ? Ending::answerTooLong : Ending::answered;
    if (outcome.ending != Ending::answered)
        outcome.answer.clear();
    return outcome;
}

#else

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The sanitizers reserve terabytes of address space up front, so only their resident memory can be held.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define DUNGEON_RESERVING_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define DUNGEON_RESERVING_SANITIZER 1
#endif
#endif

namespace {

// The child's own statuses for the ends it sees coming; any other status, or a signal, is a crash.
constexpr int outOfMemoryStatus = 86;
constexpr int failedStatus = 87;

using Clock = std::chrono::steady_clock;

// Fields of /proc/PID/statm, in pages: 0 is the address space, 1 the resident set; 0 when it cannot be read.
size_t statmBytes(pid_t pid, int field)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/statm", static_cast<int>(pid));
    FILE* file = std::fopen(path, "r");
    if (file == nullptr)
        return 0;
    unsigned long values[2] = {0, 0};
    const int got = std::fscanf(file, "%lu %lu", &values[0], &values[1]);
    std::fclose(file);
    return got == 2 ? values[field] * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

void limit(int resource, rlim_t soft, rlim_t hard)
{
    const struct rlimit value = {soft, hard};
    setrlimit(resource, &value);
}

[[noreturn]] void runChild(int answerPipe, const std::function<std::string()>& work,
                           const ContainedCall::Limits& limits)
{
    // Orphaned by a program that was killed, the work ends with it instead of running to its limits.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int devNull = open("/dev/null", O_RDWR);
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        dup2(devNull, stream);
    close(devNull);
    // A crash leaves no core file and a write no file at all; a write fails with EFBIG instead of ending the work.
    signal(SIGXFSZ, SIG_IGN);
    limit(RLIMIT_CORE, 0, 0);
    limit(RLIMIT_FSIZE, 0, 0);
    const auto seconds = static_cast<rlim_t>(limits.processorSeconds);
    limit(RLIMIT_CPU, seconds, seconds + 1);
#ifndef DUNGEON_RESERVING_SANITIZER
    const rlim_t space = statmBytes(getpid(), 0) + limits.memoryBytes;
    limit(RLIMIT_AS, space, space);
#endif
    std::string answer;
    try {
        answer = work();
    } catch (const std::bad_alloc&) {
        _exit(outOfMemoryStatus);
    } catch (...) {
        _exit(failedStatus);
    }
    for (size_t written = 0; written < answer.size();) {
        const ssize_t got = write(answerPipe, answer.data() + written, answer.size() - written);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            _exit(failedStatus);
        written += static_cast<size_t>(got);
    }
    _exit(0);
}

std::string crashOf(int status)
{
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    return "status " + std::to_string(WEXITSTATUS(status)) + " without an answer";
}

} // namespace

ContainedCall::Outcome ContainedCall::run(const std::function<std::string()>& work, const Limits& limits)
{
    Outcome outcome;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        outcome.detail = std::string("no pipe: ") + strerror(errno);
        return outcome;
    }
    // What the child shares with the program at the fork is no growth of its own.
    const size_t residentAtStart = statmBytes(getpid(), 1);
    const pid_t child = fork();
    if (child < 0) {
        outcome.detail = std::string("no child process: ") + strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return outcome;
    }
    if (child == 0) {
        close(fds[0]);
        runChild(fds[1], work, limits);
    }
    close(fds[1]);

    const auto deadline = Clock::now() + std::chrono::duration<double>(limits.clockSeconds);
    bool reading = true;
    bool ended = false;
    int status = 0;
    std::string answer;
    char buffer[1 << 16];
    while (!ended) {
        if (reading) {
            pollfd ready = {fds[0], POLLIN, 0};
            if (poll(&ready, 1, 10) > 0) {
                const ssize_t got = read(fds[0], buffer, sizeof buffer);
                if (got > 0)
                    answer.append(buffer, static_cast<size_t>(got));
                else if (got == 0 || errno != EINTR)
                    reading = false;
            }
        } else {
            ended = waitpid(child, &status, WNOHANG) == child;
            if (!ended)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (ended)
            break;
        Ending stop = Ending::answered;
        if (answer.size() > limits.answerBytes)
            stop = Ending::answerTooLong;
        else if (statmBytes(child, 1) > residentAtStart + limits.memoryBytes)
            stop = Ending::outOfMemory;
        else if (Clock::now() > deadline)
            stop = Ending::outOfTime;
        if (stop != Ending::answered) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            close(fds[0]);
            outcome.ending = stop;
            return outcome;
        }
    }
    close(fds[0]);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        outcome.ending = Ending::answered;
        outcome.answer = std::move(answer);
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == outOfMemoryStatus) {
        outcome.ending = Ending::outOfMemory;
    } else if (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL)) {
        // The processor limit's first signal, or the hard limit's kill a second later where the first was caught.
        outcome.ending = Ending::outOfTime;
    } else {
        outcome.ending = Ending::crashed;
        outcome.detail = crashOf(status);
    }
    return outcome;
}

#endif
