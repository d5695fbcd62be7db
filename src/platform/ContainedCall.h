// Runs a piece of work apart from the program, so that a crash, a hang or a runaway allocation in it ends only the work.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

class ContainedCall {
public:
    struct Limits {
        int processorSeconds = 4;
        // A work that waits instead of computing is ended by the clock.
        double clockSeconds = 8.0;
        // Beyond what the program held when the work began: address space where the build allows a limit on it, and
        // resident memory, watched, in every build.
        size_t memoryBytes = size_t{512} << 20;
        size_t answerBytes = size_t{16} << 20;
    };

    enum class Ending { answered, crashed, outOfTime, outOfMemory, answerTooLong, notStarted };

    struct Outcome {
        Ending ending = Ending::notStarted;
        std::string answer;
        // How a crash ended, "signal 11 (Segmentation fault)" or "status 1 without an answer", or why nothing started.
        std::string detail;
    };

    // On the desktop the work runs in a child process under the limits, with nothing it prints reaching the terminal
    // and no file it writes growing past zero bytes; the program takes back only its answer. The page has no child
    // processes: there the work runs in the page, and only the answer's length is held to its limit.
    static Outcome run(const std::function<std::string()>& work, const Limits& limits);
};
