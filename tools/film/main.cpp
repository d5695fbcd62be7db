// dungeon-film: runs the demo scene with a fixed time step and seed, or replays a recorded walk, and writes chosen
// frames and a contact sheet.
#include "Filming.h"
#include "SceneRun.h"
#include "app/WalkRecording.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct FilmOptions {
    float dt = 1.0f / 60.0f;
    unsigned seed = 1;
    float seconds = 20.0f;         // the whole built-in route and a lap of the fireball
    Filming filming;               // which frames are written and put on the sheet
    std::string replayPath;        // a recorded walk to replay ("" for the route at a fixed step)
    bool partial = false;          // a recording cut short is replayed up to its last whole frame
};

void usage()
{
    fprintf(stderr,
            "usage: dungeon-film [options]   (run in the run tree, on an X display)\n"
            "  --dt <seconds>         fixed time step (default 1/60)\n"
            "  --seed <n>             random seed (default 1)\n"
            "  --seconds <s>          length of the run (default 20: the whole route)\n"
            "  --every <n>            write every nth frame\n"
            "  --at <t1,t2,...>       write the frames at these times in seconds\n"
            "  --out <directory>      where frames go (default film)\n"
            "  --sheet <file.png>     write a contact sheet of the run\n"
            "  --sheet-interval <s>   seconds between the sheet's frames (default 0.5)\n"
            "  --shrink <n>           write frames shrunk by a whole factor (default 1)\n"
            "  --sheet-shrink <n>     shrink the sheet's frames by a whole factor (default 5)\n"
            "  --replay <file>        replay a walk recorded by dungeon --record, with its seed and frame times\n"
            "  --partial              replay a recording that is cut short up to its last whole frame\n");
}

bool parse(int argc, char** argv, FilmOptions& options)
{
    std::string times;
    bool fixedRun = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--partial") {
            options.partial = true;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const std::string flag = argv[i];
        fixedRun = fixedRun || flag == "--dt" || flag == "--seed" || flag == "--seconds";
        const char* value = argv[++i];
        if (flag == "--dt")
            options.dt = std::strtof(value, nullptr);
        else if (flag == "--seed")
            options.seed = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
        else if (flag == "--seconds")
            options.seconds = std::strtof(value, nullptr);
        else if (flag == "--every")
            options.filming.every = std::atoi(value);
        else if (flag == "--at")
            times = value;
        else if (flag == "--out")
            options.filming.outDirectory = value;
        else if (flag == "--sheet")
            options.filming.sheetPath = value;
        else if (flag == "--sheet-interval")
            options.filming.sheetInterval = std::strtod(value, nullptr);
        else if (flag == "--shrink")
            options.filming.shrink = std::atoi(value);
        else if (flag == "--sheet-shrink")
            options.filming.sheetShrink = std::atoi(value);
        else if (flag == "--replay")
            options.replayPath = value;
        else
            return false;
    }
    // A replay takes its seed and frame times from the recording.
    if (options.replayPath.empty() ? options.partial : fixedRun)
        return false;
    const Filming& filming = options.filming;
    if (!(options.dt > 0.0f) || !(options.seconds > 0.0f) || filming.every < 0 || !(filming.sheetInterval > 0.0) ||
        filming.shrink < 1 || filming.sheetShrink < 1)
        return false;
    std::stringstream list(times);
    for (std::string time; std::getline(list, time, ',');)
        options.filming.times.push_back(std::strtod(time.c_str(), nullptr));
    return true;
}

// The recording's frames, or false with the reason said in one line.
bool readRecording(const FilmOptions& options, WalkRecording& recording)
{
    std::ifstream file(options.replayPath, std::ios::binary);
    if (!file) {
        fprintf(stderr, "dungeon-film: cannot read %s: %s\n", options.replayPath.c_str(), strerror(errno));
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    const WalkRecording::Reading reading = recording.read(text.str());
    if (reading == WalkRecording::Reading::Whole)
        return true;
    if (reading == WalkRecording::Reading::CutShort && options.partial && !recording.frames.empty())
        return true;
    fprintf(stderr, "dungeon-film: %s %s%s\n", options.replayPath.c_str(), recording.problem.c_str(),
            reading == WalkRecording::Reading::CutShort && !options.partial ? "; --partial replays its whole frames"
                                                                             : "");
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    FilmOptions options;
    if (!parse(argc, argv, options)) {
        usage();
        return 2;
    }

    Filming& filming = options.filming;
    if (!options.replayPath.empty()) {
        WalkRecording recording;
        if (!readRecording(options, recording))
            return 1;
        SceneRun run(recording.seed, recording.withRoute);
        run.scene().bindKeys(recording.keys);
        if (!filming.run(run, recording.frames))
            return 1;
        printf("dungeon-film: %ld frames of %s replayed, %d written%s%s\n", filming.framesRun,
               options.replayPath.c_str(), filming.framesWritten, filming.sheetPath.empty() ? "" : ", contact sheet ",
               filming.sheetPath.c_str());
        return 0;
    }

    SceneRun run(options.seed);
    const std::vector<WalkRecording::Frame> frames(std::lround(options.seconds / options.dt), {options.dt, {}});
    if (!filming.run(run, frames))
        return 1;
    printf("dungeon-film: %ld frames of %.4f s, %d written%s%s\n", static_cast<long>(frames.size()), options.dt,
           filming.framesWritten, filming.sheetPath.empty() ? "" : ", contact sheet ", filming.sheetPath.c_str());
    return 0;
}
