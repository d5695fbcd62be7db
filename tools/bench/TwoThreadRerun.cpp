// The same bench run again in a child process on two rasteriser threads, as on a machine with few cores.
#include "TwoThreadRerun.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts this same program again with a changed environment, reads its standard output through a
// pipe to the end, then waits for it and picks two entries out of the JSON. A failure at any step
// leaves `ran` false, so callers must look at it before using the figures.
extern char** environ;

namespace {

// Reads the figures of one entry of the bench's own JSON output.
bool readStatistics(const std::string& json, const std::string& name, FrameStatistics& statistics)
{
    // The closing quote and brace keep "frame" from matching "frame_passes_timed"; the first match
    // in the text wins.
    const std::string key = "\"" + name + "\": {";
    const size_t at = json.find(key);
    if (at == std::string::npos)
        return false;
    // The order and spelling of the fields must match printStatisticsJson in main.cpp.
    return sscanf(json.c_str() + at + key.size(), "\"count\": %zu, \"mean_ms\": %lf, \"median_ms\": %lf, \"p95_ms\": %lf",
                  &statistics.count, &statistics.mean, &statistics.median, &statistics.percentile95) == 4;
}

} // namespace

TwoThreadRerun TwoThreadRerun::run(const std::vector<std::string>& arguments)
{
    TwoThreadRerun result;
    const std::string self = "/proc/self/exe";
    std::vector<char*> argv = {const_cast<char*>(self.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::string threads = "LP_NUM_THREADS=2";
    std::vector<char*> envp;
    // An inherited setting is dropped, so that the child sees one value only.
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (std::strncmp(*variable, "LP_NUM_THREADS=", 15) != 0)
            envp.push_back(*variable);
    envp.push_back(threads.data());
    envp.push_back(nullptr);

    int ends[2];
    if (pipe(ends) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    posix_spawn_file_actions_addclose(&actions, ends[1]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's writing end has to go, or read would never report the end of the output.
    close(ends[1]);
    std::string json;
    char buffer[4096];
    ssize_t got = 0;
    // Reading comes before waitpid, because a child facing a full pipe would never exit.
    while (spawned == 0 && ((got = read(ends[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)))
        if (got > 0)
            json.append(buffer, static_cast<size_t>(got));
    close(ends[0]);
    if (spawned != 0)
        return result;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return result;
    result.ran = readStatistics(json, "frame", result.frame) && readStatistics(json, "floor_pass_through", result.passThrough);
    return result;
}
