// Ends the program when the start-up script is stuck where its own clock cannot stop it, as in a finalizer.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class ScriptWatchdog {
public:
    // Unless destroyed within the given seconds, writes "-- " and the message to standard error and ends the
    // program with status 1.
    ScriptWatchdog(int seconds, std::string message);
    ~ScriptWatchdog();

    ScriptWatchdog(const ScriptWatchdog&) = delete;
    ScriptWatchdog& operator=(const ScriptWatchdog&) = delete;

private:
    void watch(int seconds);

    std::string message;
    std::mutex mutex;
    std::condition_variable stopped;
    bool done = false;
    std::thread watcher;
};
