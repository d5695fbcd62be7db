// Runs one of our programs as a user would, in a working directory on a virtual X server of its own, and talks to its window.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

struct ProgramResult {
    int exitStatus = -1;    // the status passed to exit, or -1 when killed by a signal
    int signal = 0;         // the signal that ended it, if any
    bool timedOut = false;  // it had to be killed
    bool overMemory = false; // it was killed for passing its memory limit
    long childPeakMiB = 0;   // the most that one child of the program was seen to hold, where limitChildMemory asked
    double seconds = 0.0;   // from its start to its end, as the wall clock goes
    long peakMiB = 0;       // the most resident memory it or a child it waited for held, as the kernel counted
    std::string out;
    std::string err;
};

class ProgramRunner {
public:
    ProgramRunner(std::string executable, std::string workingDirectory, std::vector<std::string> arguments = {});
    ~ProgramRunner();

    // Set in the program's environment after its display; no value removes the variable.
    void setEnvironment(const std::string& name, std::optional<std::string> value);

    // The virtual screen's size, 1280 x 800 unless set before start.
    void setScreenSize(int width, int height);
    // A window manager runs on the display, as on a desktop: only a manager puts a window on the full screen.
    void manageWindows();
    // No X server is started and DISPLAY is unset, for a program that opens no window: it starts at once.
    void withoutDisplay();

    // The program is killed once its resident memory passes this; a limit on the address space would stop the
    // sanitizers and the GL driver, which reserve far more than they use.
    void limitMemory(long mebibytes);
    // The program's children are watched too, each held to this on its own; a sample every turn of the watch, so a
    // child that grows fast can pass it by what it takes in one turn.
    void limitChildMemory(long mebibytes);
    // Files the program writes cannot grow past this, as on a disk that fills; the write fails with EFBIG.
    void limitFileSize(long bytes);
    // Sends a signal to the running program.
    void sendSignal(int signal) const;

    void start();
    // Waits for the program to end, killing it after the timeout.
    ProgramResult wait(double timeoutSeconds);
    // Runs to the end in one call.
    ProgramResult run(double timeoutSeconds);
    // Runs every program at once and waits for them all, each watched for its memory and killed after the timeout.
    static std::vector<ProgramResult> runTogether(const std::vector<std::unique_ptr<ProgramRunner>>& runners,
                                                  double timeoutSeconds);

    // Waits until the program's standard output holds the text; false when it did not in time.
    bool waitForOutput(const std::string& text, double timeoutSeconds) const;
    // Waits until the program's standard output holds the text this many times; false when it did not in time.
    bool waitForOutputCount(const std::string& text, size_t count, double timeoutSeconds) const;

    // The X window with this title, waited for; 0 when none appeared in time.
    unsigned long waitForWindow(const std::string& title, double timeoutSeconds);

    // The size of a window of the program's display, in pixels.
    bool windowSize(unsigned long window, int& width, int& height) const;
    // A real key press and release through the X server's test extension, with the window focused.
    void sendKey(unsigned long window, const char* keyName) const;
    // Asks for a new size of the window, as a user's drag of its edge does.
    void resizeWindow(unsigned long window, int width, int height) const;
    // Waits until the window has this size; false when it did not in time.
    bool waitForWindowSize(unsigned long window, int width, int height, double timeoutSeconds) const;
    // A window-manager close request (WM_DELETE_WINDOW), as the window's close button sends.
    void requestClose(unsigned long window) const;

private:
    void startDisplay();
    // Whether the program has ended, by itself or killed for its memory or the deadline; result tells how, once so.
    bool finished(ProgramResult& result, std::chrono::steady_clock::time_point deadline);
    void startWindowManager();

    std::string display;
    std::string screen = "1280x800x24";
    pid_t serverPid = -1;
    bool managed = false;
    bool displayed = true;
    pid_t managerPid = -1;
    std::string executable;
    std::string workingDirectory;
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
    std::string outPath;
    std::string errPath;
    pid_t pid = -1;
    std::chrono::steady_clock::time_point started;
    long memoryLimitMiB = 0;
    long childMemoryLimitMiB = 0;
    long fileSizeLimit = 0;
};

// The whole of a file, or "" when it cannot be read.
std::string readFile(const std::string& path);

// The path of a program in the run tree.
std::string runTreePath(const std::string& name);
