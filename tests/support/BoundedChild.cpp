// A forked child, watched for its time and resident memory, that reports its errors and one line through a pipe.
#include "support/BoundedChild.h"
#include "support/ResidentMemory.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string drain(int descriptor)
{
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(descriptor, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(got));
    return text;
}

} // namespace

ChildOutcome runBounded(const std::function<int(std::string& line)>& work, const ChildLimits& limits)
{
    ChildOutcome outcome;
    int fds[2];
    if (pipe(fds) != 0)
        return outcome;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return outcome;
    }
    if (child == 0) {
        close(fds[0]);
        dup2(fds[1], STDERR_FILENO);
        if (limits.fileBytes > 0) {
            // A write past the limit then fails with EFBIG, as on a full disk, instead of killing the child.
            signal(SIGXFSZ, SIG_IGN);
            const struct rlimit limit = {static_cast<rlim_t>(limits.fileBytes), static_cast<rlim_t>(limits.fileBytes)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::string line;
        const int status = work(line);
        // Kept within the pipe's buffer, which the parent reads only once the child has ended.
        line.resize(std::min<size_t>(line.size(), 4096));
        const ssize_t written = write(fds[1], line.data(), line.size());
        _exit(written == static_cast<ssize_t>(line.size()) ? status : 125);
    }
    close(fds[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limits.seconds);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        outcome.overMemory = residentPeakMiB(child) > limits.mebibytes;
        outcome.timedOut = std::chrono::steady_clock::now() > deadline;
        if (outcome.overMemory || outcome.timedOut) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    outcome.line = drain(fds[0]);
    close(fds[0]);
    if (WIFEXITED(status) && !outcome.overMemory && !outcome.timedOut)
        outcome.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        outcome.signal = WTERMSIG(status);
    return outcome;
}
