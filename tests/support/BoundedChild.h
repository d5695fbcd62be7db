// Runs a piece of the test in a child process under a time, memory and file-size limit, for hostile inputs.
#pragma once

#include <functional>
#include <string>

struct ChildOutcome {
    int exitStatus = -1;     // the status the work returned, or -1 when it did not end by itself
    int signal = 0;          // the signal that ended it, if any
    bool timedOut = false;
    bool overMemory = false;
    std::string line;        // what the work wrote on standard error, then what it put in its line
};

struct ChildLimits {
    double seconds = 20.0;
    long mebibytes = 512;
    long fileBytes = 0; // 0: files may grow as the disk allows
};

// The work returns the child's status and fills its line; the parent sees both, or why the child was ended. What
// the work writes on standard error comes before its line, within the pipe's buffer.
ChildOutcome runBounded(const std::function<int(std::string& line)>& work, const ChildLimits& limits = {});
