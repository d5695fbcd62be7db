// Progress on a terminal, redrawn in place on one line.
#include "ProgressReporter.h"

#include <cmath>
#include <unistd.h>

namespace {

std::string duration(double seconds)
{
    char text[32];
    if (seconds < 60.0) {
        snprintf(text, sizeof text, "%.1f s", seconds);
    } else {
        const long whole = std::lround(seconds);
        snprintf(text, sizeof text, "%ld min %02ld s", whole / 60, whole % 60);
    }
    return text;
}

const std::chrono::milliseconds redrawInterval(200);

} // namespace

ProgressReporter::ProgressReporter(std::string programName, std::string unitName, long totalCount, std::FILE* output)
    : program(std::move(programName)), unit(std::move(unitName)), total(totalCount),
      stream(output != nullptr && isatty(fileno(output)) ? output : nullptr), start(std::chrono::steady_clock::now()),
      lastDrawn(start)
{
}

ProgressReporter::~ProgressReporter()
{
    finish();
}

std::string ProgressReporter::describe(long done, double elapsedSeconds) const
{
    std::string line = program + ": " + std::to_string(done) + " of " + std::to_string(total) + " " + unit + ", " +
                       duration(elapsedSeconds) + " elapsed";
    if (done >= total)
        return line;
    if (done <= 0)
        return line + ", estimating";
    return line + ", about " + duration(elapsedSeconds * static_cast<double>(total - done) / static_cast<double>(done)) +
           " to go";
}

void ProgressReporter::advance(long done)
{
    if (stream == nullptr)
        return;
    lastDone = done;
    const auto now = std::chrono::steady_clock::now();
    if (drawn && done < total && now - lastDrawn < redrawInterval)
        return;
    lastDrawn = now;
    drawn = true;
    // Back to the line's start and clear it, so a shorter line leaves nothing of the longer one behind.
    fprintf(stream, "\r%s\033[K", describe(done, std::chrono::duration<double>(now - start).count()).c_str());
    fflush(stream);
}

void ProgressReporter::finish()
{
    if (stream == nullptr)
        return;
    // The last count may have come between two redraws; it is the one left standing.
    if (drawn) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        fprintf(stream, "\r%s\033[K\n", describe(lastDone, elapsed).c_str());
    }
    fflush(stream);
    stream = nullptr;
}
