// The film's run loop, shared by the fixed-step film and the replay of a recorded walk.
#include "Filming.h"

#include "ContactSheet.h"
#include "ProgressReporter.h"

#include "audio/WavFile.h"
#include "cli/SameFile.h"
#include "picture/PngWriter.h"
#include "platform/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

// Steps a scene through a list of frames and saves what was asked for: single pictures, a contact
// sheet and a sound track. Times in seconds are turned into frame numbers by framesNearest, and
// checkRequest can refuse the request before the scene is stepped or a file is made. For each
// frame the loop then sends the key events, steps the scene, mixes the sound and takes the picture
// if it is wanted. Single pictures are written as the loop goes, while sheet and track gather in
// memory until it ends, so a failure midway leaves the earlier pictures but no sheet or track.
std::set<long> Filming::framesNearest(const std::vector<WalkRecording::Frame>& frames, const std::vector<double>& times)
{
    // ends[n] is when frame n ends; frame 0 is the start, which no frame shows.
    std::vector<double> ends(1, 0.0);
    for (const WalkRecording::Frame& frame : frames)
        ends.push_back(ends.back() + frame.dt);
    std::set<long> numbers;
    if (frames.empty())
        return numbers;
    // The last frame also takes times up to half its step past its end: with two steps of 0.5, a
    // time of 1.2 gives frame 2 and 1.25 gives none.
    const double last = ends.back() + frames.back().dt / 2;
    for (const double time : times) {
        // Written as negations so that a NaN is skipped too.
        if (!(time > 0.0) || !(time < last))
            continue;
        // Finds the first end not before the time. The time is above 0, so n is at least 1 and
        // ends[n - 1] exists. With steps of 0.5, a time of 0.2 finds 1 but lies nearer 0 and is
        // left out, while 0.25 is a tie and stays at 1.
        long n = std::lower_bound(ends.begin(), ends.end(), time) - ends.begin();
        if (n == static_cast<long>(ends.size()))
            --n;
        // A time halfway between two frames goes to the later, as rounding a fixed step's count would.
        else if (time - ends[n - 1] < ends[n] - time)
            --n;
        if (n > 0)
            numbers.insert(n);
    }
    return numbers;
}

bool Filming::checkRequest(const std::vector<WalkRecording::Frame>& frames, double length) const
{
    for (const double time : times) {
        // Each time is looked up alone, since a joint answer would not tell which one has no
        // frame.
        if (framesNearest(frames, {time}).empty()) {
            fprintf(stderr, "dungeon-film: --at %g lies outside the run, which ends at %.4f s; no frame shows it\n",
                    time, length);
            return false;
        }
    }
    // This bounds the list of times that run builds later: at an interval of 0.5 s the run may
    // last 5000 s.
    if (!sheetPath.empty() && length / sheetInterval > largestSheet) {
        fprintf(stderr, "dungeon-film: --sheet-interval %g puts more than %ld frames on the sheet; give a longer one\n",
                sheetInterval, largestSheet);
        return false;
    }
    if (!keptPath.empty() && sameFile(sheetPath, keptPath)) {
        fprintf(stderr, "dungeon-film: --sheet %s is the recording being replayed; give another file\n",
                sheetPath.c_str());
        return false;
    }
    if (!wavPath.empty() && length > longestTrack) {
        fprintf(stderr, "dungeon-film: the run lasts %.0f s, more than the %.0f s a --wav track may have\n", length,
                longestTrack);
        return false;
    }
    if (!keptPath.empty() && sameFile(wavPath, keptPath)) {
        fprintf(stderr, "dungeon-film: --wav %s is the recording being replayed; give another file\n",
                wavPath.c_str());
        return false;
    }
    return true;
}

bool Filming::run(SceneRun& scene, const std::vector<WalkRecording::Frame>& frames)
{
    // Half the last step is included so that the length ends where framesNearest stops taking
    // times.
    double length = frames.empty() ? 0.0 : frames.back().dt / 2;
    for (const WalkRecording::Frame& frame : frames)
        length += frame.dt;
    if (!checkRequest(frames, length))
        return false;
    const std::set<long> wantedFrames = framesNearest(frames, times);
    std::set<long> sheetFrames;
    if (!sheetPath.empty() && !frames.empty()) {
        std::vector<double> sheetTimes;
        // Multiplying, rather than adding up, keeps rounding errors from growing. A run of 20 s in
        // steps of 1/60 gives 40 times at an interval of 0.5; where the interval is shorter than
        // the steps, times that share a frame put it on the sheet once.
        for (long k = 1; k * sheetInterval < length; ++k)
            sheetTimes.push_back(k * sheetInterval);
        sheetFrames = framesNearest(frames, sheetTimes);
    }
    ContactSheet sheet(8, sheetShrink);
    // A sheet of one page is the named file, which the request has checked; each of more pages is a file of its own.
    const int sheetPages = sheet.pagesFor(sheetFrames.size(), scene.window().height);
    for (int page = 1; sheetPages > 1 && page <= sheetPages && !keptPath.empty(); ++page) {
        const std::string pagePath = ContactSheet::pagePath(sheetPath, page, sheetPages);
        if (sameFile(pagePath, keptPath)) {
            fprintf(stderr, "dungeon-film: %s, page %d of --sheet %s, is the recording being replayed; give another "
                            "file\n", pagePath.c_str(), page, sheetPath.c_str());
            return false;
        }
    }
    if (every > 0 || !wantedFrames.empty()) {
        std::error_code error;
        std::filesystem::create_directories(outDirectory, error);
        if (error) {
            fprintf(stderr, "dungeon-film: cannot make the directory %s for --out: %s\n", outDirectory.c_str(),
                    error.message().c_str());
            return false;
        }
    }

    audio::Sound track;
    track.sampleRate = SceneSound::sampleRate;
    track.channels = 2;
    // Room for both channels of the full length, so that the samples need not be moved as they
    // grow; checkRequest has already bounded it.
    if (!wavPath.empty())
        track.samples.reserve(2 * static_cast<size_t>(std::ceil(length * SceneSound::sampleRate)));
    double seconds = 0.0;
    framesRun = 0;
    framesWritten = 0;
    ProgressReporter progress("dungeon-film", "frames", static_cast<long>(frames.size()));
    for (const WalkRecording::Frame& frame : frames) {
        // Tested before a frame begins, so a frame whose own events ask to quit is still finished,
        // written and counted.
        if (scene.scene().quitRequested())
            break;
        const long n = ++framesRun;
        seconds += frame.dt;
        // The test of every must come first, as n % 0 is undefined.
        const bool wanted = (every > 0 && n % every == 0) || wantedFrames.count(n) > 0;
        const bool onSheet = sheetFrames.count(n) > 0;
        for (const WalkRecording::KeyEvent& event : frame.events) {
            if (event.kind == WalkRecording::KeyEvent::Press)
                scene.pressKey(event.key);
            else if (event.kind == WalkRecording::KeyEvent::Release)
                scene.releaseKey(event.key);
            else
                scene.loseFocus();
        }
        // The picture is asked for only when it will be used, so the uses of capturedFrame's
        // answer below must keep to the same two conditions.
        scene.frame(frame.dt, wanted || onSheet);
        if (!wavPath.empty())
            scene.mixSound(seconds, track.samples);
        progress.advance(n);
        const Picture& picture = scene.capturedFrame();
        if (wanted) {
            char name[64];
            snprintf(name, sizeof name, "/frame_%06ld.png", n);
            if (!keptPath.empty() && sameFile(outDirectory + name, keptPath)) {
                fprintf(stderr, "dungeon-film: %s%s is the recording being replayed; give another --out\n",
                        outDirectory.c_str(), name);
                return false;
            }
            const bool written = shrink > 1 ? writePng(shrinkImage(picture, shrink), outDirectory + name)
                                            : writePng(picture, outDirectory + name);
            if (!written) {
                fprintf(stderr, "dungeon-film: cannot write %s%s\n", outDirectory.c_str(), name);
                return false;
            }
            ++framesWritten;
        }
        // The sheet takes the picture at full size and shrinks it by sheetShrink, whatever shrink
        // is.
        if (onSheet)
            sheet.add(picture, static_cast<float>(seconds));
    }
    progress.finish();
    std::string failedPage;
    // This also fails when no frame reached the sheet, as in a run much shorter than the interval;
    // failedPage is then empty and the message names the sheet's own path.
    if (!sheetPath.empty() && !sheet.write(sheetPath, failedPage)) {
        fprintf(stderr, "dungeon-film: cannot write %s\n", failedPage.empty() ? sheetPath.c_str() : failedPage.c_str());
        return false;
    }
    // A run ended early by the quit key may fill fewer pages than it was to.
    const int pages = sheet.pageCount();
    sheetWritten = pages > 1 ? ContactSheet::pagePath(sheetPath, 1, pages) + " to " +
                                   ContactSheet::pagePath(sheetPath, pages, pages) + " (" + std::to_string(pages) +
                                   " pages)"
                             : sheetPath;
    std::string problem;
    // After an early quit the track holds only the sound mixed up to then.
    if (!wavPath.empty() && !audio::WavFile::save(wavPath, track, problem)) {
        fprintf(stderr, "dungeon-film: %s\n", problem.c_str());
        return false;
    }
    return true;
}
