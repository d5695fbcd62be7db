// Ctrl-C and SIGTERM end the program at once while it starts up, when no frame loop is there to read SDL's quit.
#pragma once

#include <csignal>

class StartupSignals {
public:
    // Puts the default end in place of the handlers SDL set, which only queue a quit event.
    StartupSignals();
    // Gives SDL its handlers back for the frame loop.
    ~StartupSignals();

    StartupSignals(const StartupSignals&) = delete;
    StartupSignals& operator=(const StartupSignals&) = delete;

private:
    struct sigaction previousInterrupt = {};
    struct sigaction previousTerminate = {};
};
