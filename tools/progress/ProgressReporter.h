// Progress of long work (units done of the total, time elapsed, an estimate of the rest) for a person watching a
// terminal; silent when the stream is a pipe or a file, so that scripts and tests read clean output.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

class ProgressReporter {
public:
    // `program` heads the line, `unit` names what is counted ("frames").
    ProgressReporter(std::string program, std::string unit, long total, std::FILE* stream = stderr);
    ~ProgressReporter();

    // Redraws the line at most a few times a second; the last unit always shows.
    void advance(long done);
    // One more unit done.
    void step() { advance(lastDone + 1); }
    // Leaves the last line standing and moves to the next; called by the destructor if not before.
    void finish();

    bool shown() const { return stream != nullptr; }

    // The line for `done` units after `elapsedSeconds`; the estimate assumes the pace so far.
    std::string describe(long done, double elapsedSeconds) const;

private:
    std::string program;
    std::string unit;
    long total;
    std::FILE* stream;
    long lastDone = 0;
    std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::time_point lastDrawn;
    bool drawn = false;
};
