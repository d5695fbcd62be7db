// A thread that waits out the start-up script's time and ends the program if the script still holds it.
#include "app/ScriptWatchdog.h"

#include "platform/GlDialect.h"

#include <chrono>
#include <cstdio>
#include <unistd.h>
#include <utility>

ScriptWatchdog::ScriptWatchdog(int seconds, std::string endMessage)
    : message(std::move(endMessage))
{
    // The page has no threads; a stuck script there is stopped by the browser.
    if (platform::hasThreads)
        watcher = std::thread(&ScriptWatchdog::watch, this, seconds);
}

ScriptWatchdog::~ScriptWatchdog()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    stopped.notify_all();
    if (watcher.joinable())
        watcher.join();
}

void ScriptWatchdog::watch(int seconds)
{
    std::unique_lock<std::mutex> lock(mutex);
    if (stopped.wait_for(lock, std::chrono::seconds(seconds), [this] { return done; }))
        return;
    // The main thread is inside the interpreter and cannot be unwound: the line goes out and the process ends here.
    const std::string line = "-- " + message + "\n";
    fflush(stdout);
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
    _exit(1);
}
