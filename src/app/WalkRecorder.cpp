// Writes walk recordings in the format that WalkRecording reads.
#include "app/WalkRecorder.h"

#include "app/WalkRecording.h"

#include <cerrno>
#include <cstring>

WalkRecorder::~WalkRecorder()
{
    std::string ignored;
    finish(ignored);
}

bool WalkRecorder::open(const std::string& path, std::string& problem)
{
    file = fopen(path.c_str(), "w");
    if (!file)
        problem = strerror(errno);
    return file != nullptr;
}

void WalkRecorder::writeHeader(unsigned seed, bool withRoute, const game::KeyBindings& keys)
{
    fprintf(file, "%s %u\nseed %u\nroute %s\nkeys", WalkRecording::magic, WalkRecording::formatVersion, seed,
            withRoute ? "yes" : "no");
    for (size_t action = 0; action < game::KeyBindings::actionCount; ++action)
        fprintf(file, " %s=%d", game::KeyBindings::actionNames[action], static_cast<int>(keys.keys[action]));
    fputc('\n', file);
    checkWrite(fflush(file) == 0);
}

void WalkRecorder::beginFrame(float dt)
{
    // Nine significant digits bring every float back unchanged.
    fprintf(file, "f %.9g", static_cast<double>(dt));
}

void WalkRecorder::keyReleased(int32_t key)
{
    fprintf(file, " %d", static_cast<int>(key));
}

void WalkRecorder::endFrame()
{
    fputc('\n', file);
    checkWrite(fflush(file) == 0);
    ++frames;
}

bool WalkRecorder::finish(std::string& problem)
{
    if (!file)
        return true;
    fprintf(file, "end %llu\n", frames);
    checkWrite(fflush(file) == 0);
    checkWrite(fclose(file) == 0);
    file = nullptr;
    problem = writeProblem;
    return writeProblem.empty();
}

void WalkRecorder::checkWrite(bool written)
{
    if (!written && writeProblem.empty())
        writeProblem = strerror(errno);
}
