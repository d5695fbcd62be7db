// Reads arbitrary bytes as a walk recording: it never crashes, says why whenever it is not whole, and what it reads
// is written again by the recorder into a recording that reads back whole and the same.
#include "app/WalkRecorder.h"
#include "app/WalkRecording.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Aborting makes a broken promise a crash, which the fuzzer reports together with its input;
// unlike assert, it also works in builds that define NDEBUG.
void require(bool condition)
{
    if (!condition)
        abort();
}

// Drives the recorder through the same calls a live walk makes: open, header, frames with their
// events, finish. The result is the bytes of the file it wrote.
std::string rewritten(const WalkRecording& recording)
{
    // The process id keeps fuzzers running side by side from writing over each other's file;
    // within one process the path is used again for each input.
    const std::string path = "/tmp/walk-recording-fuzz-" + std::to_string(getpid());
    WalkRecorder recorder;
    std::string problem;
    require(recorder.open(path, true, problem));
    // A recording of format 1 names no hash; the recorder always writes one.
    recorder.writeHeader(recording.seed, recording.withRoute, recording.keys, recording.levelName,
                         recording.levelHash.empty() ? std::string(16, '0') : recording.levelHash, recording.rules);
    for (const WalkRecording::Frame& frame : recording.frames) {
        recorder.beginFrame(frame.dt);
        for (const WalkRecording::KeyEvent& event : frame.events) {
            // Any kind other than a press or a release is written as lost focus, so a new kind
            // needs its own branch here.
            if (event.kind == WalkRecording::KeyEvent::Press)
                recorder.keyPressed(event.key);
            else if (event.kind == WalkRecording::KeyEvent::Release)
                recorder.keyReleased(event.key);
            else
                recorder.focusLost();
        }
        recorder.endFrame();
    }
    // The file is read only after finish; a recording left without it counts as cut short and
    // would not read back whole.
    require(recorder.finish(problem));
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    unlink(path.c_str());
    return text.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WalkRecording recording;
    const WalkRecording::Reading reading = recording.read(std::string(reinterpret_cast<const char*>(data), size));
    // This holds both ways: a whole recording names no problem, and any other reading must name
    // one.
    require((reading == WalkRecording::Reading::Whole) == recording.problem.empty());
    if (reading == WalkRecording::Reading::Unusable)
        return 0;

    WalkRecording again;
    // A recording that was usable but not whole goes through here too: the frames read from it are
    // finished properly, so the copy must be whole.
    require(again.read(rewritten(recording)) == WalkRecording::Reading::Whole);
    require(again.seed == recording.seed && again.withRoute == recording.withRoute &&
            again.rules.kind == recording.rules.kind && again.rules.motion == recording.rules.motion);
    // A missing hash was replaced by sixteen zeros in the copy, so hashes are compared only when
    // the input had one.
    require(again.levelName == recording.levelName &&
            (recording.levelHash.empty() || again.levelHash == recording.levelHash));
    // The sizes must agree before the loop, which uses one index for both lists.
    require(again.frames.size() == recording.frames.size());
    // The frame times are compared exactly, so a recorder that rounded them on writing would fail
    // here.
    for (size_t i = 0; i < recording.frames.size(); ++i)
        require(again.frames[i].dt == recording.frames[i].dt && again.frames[i].events == recording.frames[i].events);
    for (size_t action = 0; action < game::KeyBindings::actionCount; ++action)
        require(again.keys.keys[action] == recording.keys.keys[action]);
    return 0;
}
