// Runs one of our programs as a user would, under the virtual X server, and talks to its window.
#include "support/BuildPaths.h"
#include "support/ProgramRunner.h"
#include "support/ResidentMemory.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Windows come and go while the tree is walked; a request about one that just went is no failure of the test.
int ignoreXError(Display*, XErrorEvent*)
{
    // Xlib's default handler would exit the whole test process; returning lets the failed call
    // report its failure to its caller.
    return 0;
}

// Searches depth first and returns the first window whose name equals the title exactly, or 0 when
// there is none.
Window findByTitle(Display* display, Window window, const std::string& title)
{
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name != nullptr) {
        const bool match = title == name;
        XFree(name);
        if (match)
            return window;
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // A window that has gone since its parent was listed fails here, which ends this branch only;
    // the search goes on with its siblings.
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i)
        found = findByTitle(display, children[i], title);
    if (children != nullptr)
        XFree(children);
    return found;
}

std::chrono::steady_clock::time_point deadlineAfter(double seconds)
{
    // Adding a duration of doubles would give a time point of another type, so the seconds are
    // first cast to the clock's own ticks.
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

} // namespace

ProgramRunner::ProgramRunner(std::string program, std::string directory, std::vector<std::string> programArguments)
    : executable(std::move(program)), workingDirectory(std::move(directory)), arguments(std::move(programArguments))
{
    // The process id keeps test programs running side by side apart, and the counter keeps apart
    // the runners within one of them.
    static int counter = 0;
    const std::string stem = "/tmp/dungeon-run-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    outPath = stem + ".out";
    errPath = stem + ".err";
}

ProgramRunner::~ProgramRunner()
{
    // The program goes first, while its display still exists, then the window manager, then the
    // server. Each is waited for after its signal so that no zombie stays behind. A program that
    // finished() has already reaped has pid -1 and is skipped.
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (managerPid > 0) {
        kill(managerPid, SIGTERM);
        waitpid(managerPid, nullptr, 0);
    }
    if (serverPid > 0) {
        kill(serverPid, SIGTERM);
        waitpid(serverPid, nullptr, 0);
    }
    unlink(outPath.c_str());
    unlink(errPath.c_str());
}

// Each program gets an X server of its own, so that runs in parallel never see each other's windows or focus.
void ProgramRunner::startDisplay()
{
    // Xvfb picks a free display number itself and writes it to this pipe once it is ready, so
    // reading the number also waits for the server.
    int fds[2];
    if (pipe(fds) != 0)
        return;
    serverPid = fork();
    if (serverPid == 0) {
        close(fds[0]);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 1);
        dup2(devNull, 2);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent must give up its own write end, or the read below would never see the end of the
    // pipe if Xvfb failed to start.
    close(fds[1]);
    char number[32] = {};
    size_t got = 0;
    // The number may arrive in pieces, so reading goes on until a newline, a closed pipe or a full
    // buffer.
    while (got < sizeof(number) - 1) {
        const ssize_t n = read(fds[0], number + got, sizeof(number) - 1 - got);
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
        if (number[got - 1] == '\n')
            break;
    }
    close(fds[0]);
    // The newline is cut off: "7\n" becomes ":7".
    display = ":" + std::string(number, got > 0 && number[got - 1] == '\n' ? got - 1 : got);
}

void ProgramRunner::startWindowManager()
{
    // Needs the display name that startDisplay() has read, both for the manager and for the
    // connection below.
    managerPid = fork();
    if (managerPid == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 1);
        dup2(devNull, 2);
        setenv("DISPLAY", display.c_str(), 1);
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The manager is ready once it names itself on the root window; a window mapped before that is still taken over,
    // but a request for the full screen sent before it would go unheard.
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr)
        return;
    // False creates the atom if nobody has used it yet, so it is valid even before the manager has
    // started.
    const Atom check = XInternAtom(connection, "_NET_SUPPORTING_WM_CHECK", False);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // After 30 seconds the wait is given up without an error and the program is started all the
    // same.
    while (std::chrono::steady_clock::now() < deadline) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* value = nullptr;
        const bool named = XGetWindowProperty(connection, DefaultRootWindow(connection), check, 0, 1, False,
                                              XA_WINDOW, &type, &format, &count, &after, &value) == Success &&
                           count == 1;
        // Each successful request may allocate a value, so it is freed in every round, not only
        // the last.
        if (value != nullptr)
            XFree(value);
        if (named)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    XCloseDisplay(connection);
}

void ProgramRunner::setScreenSize(int width, int height)
{
    // Gives Xvfb's form with 24 bits of depth, such as 800x600x24. It is read when the server
    // starts, so it must be set before start().
    screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
}

void ProgramRunner::manageWindows()
{
    managed = true;
}

void ProgramRunner::withoutDisplay()
{
    // start() then launches neither server nor manager, even after manageWindows(), and removes
    // DISPLAY from the program's environment.
    displayed = false;
}

void ProgramRunner::setEnvironment(const std::string& name, std::optional<std::string> value)
{
    // Entries are applied in the order they were added, so the last one for a name wins; an empty
    // optional removes the variable.
    environment.emplace_back(name, std::move(value));
}

void ProgramRunner::limitMemory(long mebibytes)
{
    // Enforced by polling in finished(), not by the kernel; zero or less means no limit.
    memoryLimitMiB = mebibytes;
}

void ProgramRunner::limitChildMemory(long mebibytes)
{
    // A value above zero also turns on the sampling that fills childPeakMiB in the result.
    childMemoryLimitMiB = mebibytes;
}

void ProgramRunner::limitFileSize(long bytes)
{
    fileSizeLimit = bytes;
}

void ProgramRunner::sendSignal(int signal) const
{
    // The check matters: kill() with 0 would signal the test's own process group, and with -1
    // every process it may signal.
    if (pid > 0)
        kill(pid, signal);
}

void ProgramRunner::start()
{
    if (displayed)
        startDisplay();
    if (displayed && managed)
        startWindowManager();
    // Taken once the display is up, so the reported seconds leave out the time the server and
    // manager needed.
    started = std::chrono::steady_clock::now();
    pid = fork();
    if (pid != 0)
        return;
    if (displayed)
        setenv("DISPLAY", display.c_str(), 1);
    else
        unsetenv("DISPLAY");
    // The same audio device on every machine, one that plays into nothing, unless the test chooses another.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    // Applied after the defaults above, so a test can override the display and the audio driver as
    // well.
    for (const auto& [name, value] : environment) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    // The directory changes before execv, so a relative program path is resolved from the working
    // directory. Status 126 marks a failed change of directory and 127 a failed execv.
    if (chdir(workingDirectory.c_str()) != 0)
        _exit(126);
    if (fileSizeLimit > 0) {
        // Ignored, so that the write fails as on a full disk instead of ending the program.
        signal(SIGXFSZ, SIG_IGN);
        // Both the limit and the ignored signal survive execv. The limit also covers the
        // redirected output, since those are regular files.
        const struct rlimit limit = {static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    execv(executable.c_str(), argv.data());
    _exit(127);
}

// Polls once without blocking. False means that the program is still running; true means that it
// has ended, or was killed for breaking a limit, and that the result is filled. Since pid is then
// cleared, a runner must not be polled again until it is restarted.
bool ProgramRunner::finished(ProgramResult& result, std::chrono::steady_clock::time_point deadline)
{
    int status = 0;
    struct rusage usage = {};
    if (wait4(pid, &status, WNOHANG, &usage) != pid) {
        // The highest value seen is kept between polls, because a child may be gone by the next
        // one.
        if (childMemoryLimitMiB > 0)
            result.childPeakMiB = std::max(result.childPeakMiB, childrenPeakMiB(pid));
        result.overMemory = (memoryLimitMiB > 0 && residentPeakMiB(pid) > memoryLimitMiB) ||
                            (childMemoryLimitMiB > 0 && result.childPeakMiB > childMemoryLimitMiB);
        // Memory takes precedence, so a killed run reports one reason, never both.
        result.timedOut = !result.overMemory && std::chrono::steady_clock::now() > deadline;
        if (!result.overMemory && !result.timedOut)
            return false;
        kill(pid, SIGKILL);
        // Blocks until the killed program is reaped, which supplies the status and usage read
        // below; signal then normally reads SIGKILL.
        wait4(pid, &status, 0, &usage);
    }
    // Once reaped, the id may be reused by another process, so the destructor and sendSignal()
    // must no longer act on it.
    pid = -1;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The kernel counts in KiB.
    result.peakMiB = usage.ru_maxrss / 1024;
    if (WIFEXITED(status))
        result.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    // Read only after the program has been reaped, so whatever it wrote itself is complete.
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    return true;
}

ProgramResult ProgramRunner::wait(double timeoutSeconds)
{
    ProgramResult result;
    // The time allowed runs from this call, not from start().
    const auto deadline = deadlineAfter(timeoutSeconds);
    while (!finished(result, deadline))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return result;
}

ProgramResult ProgramRunner::run(double timeoutSeconds)
{
    start();
    return wait(timeoutSeconds);
}

std::vector<ProgramResult> ProgramRunner::runTogether(const std::vector<std::unique_ptr<ProgramRunner>>& runners,
                                                      double timeoutSeconds)
{
    // All are started before any is polled, so they overlap; the shared deadline begins after the
    // last start.
    for (const std::unique_ptr<ProgramRunner>& runner : runners)
        runner->start();
    std::vector<ProgramResult> results(runners.size());
    std::vector<bool> done(runners.size(), false);
    const auto deadline = deadlineAfter(timeoutSeconds);
    for (size_t left = runners.size(); left > 0;) {
        for (size_t i = 0; i < runners.size(); ++i) {
            // The done flag keeps a reaped runner from being polled again while the others are
            // still running.
            if (!done[i] && runners[i]->finished(results[i], deadline)) {
                done[i] = true;
                --left;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return results;
}

unsigned long ProgramRunner::waitForWindow(const std::string& title, double timeoutSeconds)
{
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr)
        return 0;
    // The handler holds for the whole process and stays installed after this call, so later
    // requests on other connections are covered too.
    XSetErrorHandler(ignoreXError);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    Window found = 0;
    while (found == 0 && std::chrono::steady_clock::now() < deadline) {
        found = findByTitle(connection, DefaultRootWindow(connection), title);
        if (found == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    XCloseDisplay(connection);
    // Window ids belong to the server, not to the connection, so this one stays usable after the
    // close. It is 0 when the time ran out.
    return found;
}

bool ProgramRunner::windowSize(unsigned long window, int& width, int& height) const
{
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr)
        return false;
    XWindowAttributes attributes;
    // On failure width and height keep their old values. A window that has gone gives false only
    // with ignoreXError installed, as waitForWindow() does.
    const bool ok = XGetWindowAttributes(connection, window, &attributes) != 0;
    if (ok) {
        width = attributes.width;
        height = attributes.height;
    }
    XCloseDisplay(connection);
    return ok;
}

bool ProgramRunner::waitForOutput(const std::string& text, double timeoutSeconds) const
{
    return waitForOutputCount(text, 1, timeoutSeconds);
}

// Counts matches that do not overlap: "aa" is seen twice in "aaaa". The text must not be empty, or
// the search would never move forward.
bool ProgramRunner::waitForOutputCount(const std::string& text, size_t count, double timeoutSeconds) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        // The whole file is read afresh in each round, before the deadline is checked, so output
        // already there counts even with a timeout of zero.
        const std::string out = readFile(outPath);
        size_t seen = 0;
        for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + text.size()))
            ++seen;
        if (seen >= count)
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void ProgramRunner::sendKey(unsigned long window, const char* keyName) const
{
    const std::string command =
        "DISPLAY=" + display + " xdotool windowfocus --sync " + std::to_string(window) + " key " + keyName;
    // Under a window manager a new window can be listed before it may take the focus, and X refuses the focus
    // (BadMatch) before the key goes out; a few more tries a moment apart find it viewable.
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Ten tries with 300 ms after each add about three seconds at most; a final failure is
        // only printed, so the caller is not told.
        if (system(command.c_str()) == 0)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    fprintf(stderr, "xdotool failed: %s\n", command.c_str());
}

void ProgramRunner::resizeWindow(unsigned long window, int width, int height) const
{
    const std::string command = "DISPLAY=" + display + " xdotool windowsize --sync " + std::to_string(window) + " " +
                                std::to_string(width) + " " + std::to_string(height);
    if (system(command.c_str()) != 0)
        fprintf(stderr, "xdotool failed: %s\n", command.c_str());
}

bool ProgramRunner::waitForWindowSize(unsigned long window, int width, int height, double timeoutSeconds) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    int seenWidth = 0;
    int seenHeight = 0;
    // Sizes are compared only when the query succeeded; a failed query counts as not there yet and
    // is tried again until the deadline.
    while (!windowSize(window, seenWidth, seenHeight) || seenWidth != width || seenHeight != height) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

void ProgramRunner::requestClose(unsigned long window) const
{
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr)
        return;
    XEvent event = {};
    // This is the message a window manager sends when the user clicks the close button, so the
    // program can shut down in its own way, unlike with a signal.
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window.
    XSendEvent(connection, window, False, NoEventMask, &event);
    XFlush(connection);
    XCloseDisplay(connection);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // A file that is missing or empty gives an empty string, so callers cannot tell the two apart.
    text << in.rdbuf();
    return text.str();
}

std::string runTreePath(const std::string& name)
{
    return std::string(DUNGEON_RUN_DIR) + "/" + name;
}
