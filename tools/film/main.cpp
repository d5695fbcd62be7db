// dungeon-film: runs the demo scene with a fixed time step and seed, or replays a recorded walk, and writes chosen
// frames and a contact sheet.
#include "ContactSheet.h"
#include "Filming.h"
#include "SceneRun.h"
#include "app/WalkRecording.h"
#include "cli/CommandLine.h"
#include "game/WalkCheck.h"
#include "level/ContainedLevel.h"
#include "level/LevelFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace {

// Over four hours at 60 frames a second.
constexpr long largestRun = 1000000;
// Many times the recording of such a run.
constexpr size_t largestRecordingBytes = size_t{64} << 20;

struct FilmOptions {
    float dt = 1.0f / 60.0f;
    unsigned seed = 1;
    float seconds = 20.0f;         // about half the built-in route, which takes some 42 s
    Filming filming;               // which frames are written and put on the sheet
    std::string replayPath;        // a recorded walk to replay ("" for the route at a fixed step)
    bool partial = false;          // a recording cut short is replayed up to its last whole frame
    std::string levelPath;         // the level played
    bool mute = false;             // the track, if any, is silence
};

// Fills the options from the command line; an answer means the program ends with that status.
std::optional<int> parse(int argc, char** argv, FilmOptions& options)
{
    CommandLine line("dungeon-film", "Runs the demo scene with a fixed time step and seed, or replays a recorded walk, "
                                     "and writes chosen frames and a contact sheet. Run it in the run tree, on an X "
                                     "display.");
    CLI::App& app = line.options();
    Filming& filming = options.filming;
    CLI::Option* dt = app.add_option("--dt", options.dt, "fixed time step in seconds (default 1/60)")
                          ->check(CommandLine::positiveNumber());
    CLI::Option* seed = app.add_option("--seed", options.seed, "random seed")->capture_default_str();
    CLI::Option* seconds =
        app.add_option("--seconds", options.seconds, "length of the run in seconds; the built-in route takes about 42")
            ->capture_default_str()
            ->check(CommandLine::positiveNumber());
    app.add_option("--every", filming.every, "write every nth frame (0: none)")->check(CommandLine::atLeast(0));
    app.add_option("--at", filming.times, "write the frames at these times in seconds")
        ->delimiter(',')
        ->check(CommandLine::atLeast(0));
    app.add_option("--out", filming.outDirectory, "where frames go")->capture_default_str();
    app.add_option("--sheet", filming.sheetPath,
                   "write a contact sheet of the run to this PNG file; a sheet taller than " +
                       std::to_string(ContactSheet::tallestPage) +
                       " pixels is split into pages beside it, FILE-1.png, FILE-2.png and on");
    app.add_option("--sheet-interval", filming.sheetInterval, "seconds between the sheet's frames")
        ->capture_default_str()
        ->check(CommandLine::positiveNumber());
    app.add_option("--shrink", filming.shrink, "write frames shrunk by a whole factor")
        ->capture_default_str()
        ->check(CommandLine::atLeast(1));
    app.add_option("--sheet-shrink", filming.sheetShrink, "shrink the sheet's frames by a whole factor")
        ->capture_default_str()
        ->check(CommandLine::atLeast(1));
    // A replay takes its seed and frame times from the recording.
    CLI::Option* replay =
        app.add_option("--replay", options.replayPath,
                       "replay a walk recorded by dungeon --record, with its seed and frame times");
    replay->excludes(dt)->excludes(seed)->excludes(seconds);
    CommandLine::addLevelOption(app, options.levelPath, level::LevelFile::builtInPath);
    app.add_flag("--partial", options.partial, "replay a recording that is cut short up to its last whole frame")
        ->needs(replay);
    app.add_option("--wav", filming.wavPath, "mix the run's sound offline into this WAV file")->type_name("FILE");
    app.add_flag("--mute", options.mute, "mix no sound: a --wav track is silence");
    if (const std::optional<int> answer = line.parse(argc, argv))
        return answer;
    if (app.count("--wav") > 0 && filming.wavPath.empty())
        return line.refuse("--wav needs a file name");
    // The frames of the run are held in memory together.
    if (options.replayPath.empty() && options.seconds / options.dt > largestRun)
        return line.refuse("--seconds " + CommandLine::shortNumber(options.seconds) + " at --dt " +
                           CommandLine::shortNumber(options.dt) + " is more than " + std::to_string(largestRun) +
                           " frames");
    if (filming.outDirectory.empty())
        return line.refuse("--out needs a directory name");
    return std::nullopt;
}

// The recording's frames, or false with the reason said in one line.
bool readRecording(const FilmOptions& options, WalkRecording& recording)
{
    std::ifstream file(options.replayPath, std::ios::binary);
    if (!file) {
        fprintf(stderr, "dungeon-film: cannot read %s: %s\n", options.replayPath.c_str(), strerror(errno));
        return false;
    }
    // Read in pieces: a file that does not begin as a recording is refused from its first piece, and none is read
    // past the bound.
    std::string text;
    char piece[1 << 16];
    while (WalkRecording::mayBeRecording(text) && file.read(piece, sizeof piece).gcount() > 0) {
        text.append(piece, static_cast<size_t>(file.gcount()));
        if (text.size() > largestRecordingBytes) {
            fprintf(stderr, "dungeon-film: %s is more than the %llu MiB a recording may have\n",
                    options.replayPath.c_str(), static_cast<unsigned long long>(largestRecordingBytes >> 20));
            return false;
        }
    }
    if (file.bad()) {
        fprintf(stderr, "dungeon-film: cannot read %s: %s\n", options.replayPath.c_str(), strerror(errno));
        return false;
    }
    const WalkRecording::Reading reading = recording.read(text);
    if (reading == WalkRecording::Reading::Whole)
        return true;
    if (reading == WalkRecording::Reading::CutShort && options.partial && !recording.frames.empty())
        return true;
    fprintf(stderr, "dungeon-film: %s %s%s\n", options.replayPath.c_str(), recording.problem.c_str(),
            reading == WalkRecording::Reading::CutShort && !options.partial ? "; --partial replays its whole frames"
                                                                             : "");
    return false;
}

// Only a track is mixed; a film without one reads no sound file.
SceneSound::Output soundOf(const FilmOptions& options)
{
    return options.filming.wavPath.empty() || options.mute ? SceneSound::Output::Silent : SceneSound::Output::Offline;
}

} // namespace

int film(int argc, char** argv)
{
    FilmOptions options;
    if (const std::optional<int> answer = parse(argc, argv, options))
        return *answer;

    level::LevelDescription level;
    if (!level::ContainedLevel::load(options.levelPath, level, game::WalkCheck::warn))
        return 1;

    Filming& filming = options.filming;
    if (!options.replayPath.empty()) {
        WalkRecording recording;
        if (!readRecording(options, recording))
            return 1;
        const std::string levelProblem = recording.levelProblem(level.name, level.textHash);
        if (!levelProblem.empty()) {
            fprintf(stderr, "dungeon-film: %s %s\n", options.replayPath.c_str(), levelProblem.c_str());
            return 1;
        }
        filming.keptPath = options.replayPath;
        SceneRun run(recording.seed, recording.withRoute, &level, soundOf(options));
        run.scene().bindKeys(recording.keys);
        run.scene().setWalkRules(recording.rules);
        if (!filming.run(run, recording.frames))
            return 1;
        printf("dungeon-film: %ld frames of %s replayed, %d written%s%s%s%s\n", filming.framesRun,
               options.replayPath.c_str(), filming.framesWritten, filming.sheetPath.empty() ? "" : ", contact sheet ",
               filming.sheetWritten.c_str(), filming.wavPath.empty() ? "" : ", sound track ", filming.wavPath.c_str());
        return 0;
    }

    SceneRun run(options.seed, true, &level, soundOf(options));
    const std::vector<WalkRecording::Frame> frames(std::lround(options.seconds / options.dt), {options.dt, {}});
    if (!filming.run(run, frames))
        return 1;
    printf("dungeon-film: %ld frames of %.4f s, %d written%s%s%s%s\n", static_cast<long>(frames.size()), options.dt,
           filming.framesWritten, filming.sheetPath.empty() ? "" : ", contact sheet ", filming.sheetWritten.c_str(),
           filming.wavPath.empty() ? "" : ", sound track ", filming.wavPath.c_str());
    return 0;
}

int main(int argc, char** argv)
{
    return CommandLine::runGuarded("dungeon-film", film, argc, argv);
}
