// Writes walk recordings in the format that WalkRecording reads.
#include "app/WalkRecorder.h"

#include "app/WalkRecording.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

// Builds a recording as lines of text on one stdio stream. open makes the file and its first line,
// writeHeader adds the fixed header, each frame is a beginFrame, its events and an endFrame, and
// finish adds the frame count and closes. The methods between open and finish need the stream that
// open left. checkWrite keeps the first failure for open or finish to report, and the destructor
// runs finish for a recorder still open.
WalkRecorder::~WalkRecorder()
{
    std::string ignored;
    finish(ignored);
}

namespace {

// Whether the file there begins as a recording does, or is empty; an unreadable file counts as neither.
bool emptyOrRecording(const std::string& path)
{
    FILE* existing = fopen(path.c_str(), "rb");
    if (!existing)
        return false;
    const std::string start = std::string(WalkRecording::magic) + " ";
    std::string head(start.size(), '\0');
    const size_t got = fread(&head[0], 1, head.size(), existing);
    fclose(existing);
    // One to twelve bytes are refused even when they begin the magic word, so a file holding just
    // "dungeon" is kept.
    return got == 0 || (got == head.size() && head == start);
}

} // namespace

bool WalkRecorder::open(const std::string& path, bool overwrite, std::string& problem)
{
    struct stat existing = {};
    // The look inside comes before the opening, as mode "w" empties the file. Paths that are
    // missing or not regular files skip it; reading a FIFO here could block.
    if (!overwrite && stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) && !emptyOrRecording(path)) {
        problem = "it is there and is no walk recording; --overwrite replaces it";
        return false;
    }
    file = fopen(path.c_str(), "w");
    if (!file) {
        problem = strerror(errno);
        return false;
    }
    fprintf(file, "%s %u\n", WalkRecording::magic, WalkRecording::formatVersion);
    checkWrite(fflush(file) == 0);
    if (writeProblem.empty())
        return true;
    problem = writeProblem;
    // With file null again, finish and the destructor leave the closed stream alone.
    fclose(file);
    file = nullptr;
    return false;
}

void WalkRecorder::writeHeader(unsigned seed, bool withRoute, const game::KeyBindings& keys,
                               const std::string& levelName, const std::string& levelHash, const game::WalkRules& rules)
{
    fprintf(file, "seed %u\nroute %s\nkeys", seed, withRoute ? "yes" : "no");
    for (size_t action = 0; action < game::KeyBindings::actionCount; ++action)
        fprintf(file, " %s=%d", game::KeyBindings::actionName(action), static_cast<int>(keys.keys[action]));
    fprintf(file, "\nlevel %s %s\nrules %s\nmotion %s\n", levelName.c_str(), levelHash.c_str(), rules.name(),
            rules.motionName());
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

void WalkRecorder::keyPressed(int32_t key)
{
    // The d sets a press apart from a release: key 119 is written "d119" going down and "119"
    // coming up.
    fprintf(file, " d%d", static_cast<int>(key));
}

void WalkRecorder::focusLost()
{
    fputs(" lost", file);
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
    // The stream is gone even when fclose fails, so file is cleared either way.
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
