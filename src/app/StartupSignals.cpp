// Swapping the interrupt and terminate handlers for the length of the start-up.
#include "app/StartupSignals.h"

StartupSignals::StartupSignals()
{
    struct sigaction ending = {};
    ending.sa_handler = SIG_DFL;
    sigemptyset(&ending.sa_mask);
    sigaction(SIGINT, &ending, &previousInterrupt);
    sigaction(SIGTERM, &ending, &previousTerminate);
    // A signal the program was started to ignore stays ignored.
    if (previousInterrupt.sa_handler == SIG_IGN)
        sigaction(SIGINT, &previousInterrupt, nullptr);
    if (previousTerminate.sa_handler == SIG_IGN)
        sigaction(SIGTERM, &previousTerminate, nullptr);
}

StartupSignals::~StartupSignals()
{
    sigaction(SIGINT, &previousInterrupt, nullptr);
    sigaction(SIGTERM, &previousTerminate, nullptr);
}
