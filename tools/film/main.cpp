// dungeon-film: runs the demo scene with a fixed time step and seed, and writes chosen frames and a contact sheet.
#include "ContactSheet.h"
#include "SceneRun.h"
#include "image/PngWriter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

namespace {

struct FilmOptions {
    float dt = 1.0f / 60.0f;
    unsigned seed = 1;
    float seconds = 20.0f;         // the whole built-in route and a lap of the fireball
    int every = 0;                 // write every Nth frame (0: none)
    std::set<long> frameNumbers;   // write the frames nearest to these times
    std::string outDirectory = "film";
    std::string sheetPath;         // a contact sheet of the run ("" for none)
    float sheetInterval = 0.5f;    // seconds between the sheet's frames
    int shrink = 1;                // written frames are shrunk by this whole factor
    int sheetShrink = 5;           // the sheet's frames are shrunk by this whole factor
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
            "  --sheet-shrink <n>     shrink the sheet's frames by a whole factor (default 5)\n");
}

bool parse(int argc, char** argv, FilmOptions& options)
{
    std::string times;
    for (int i = 1; i < argc; ++i) {
        if (i + 1 >= argc)
            return false;
        const std::string flag = argv[i];
        const char* value = argv[++i];
        if (flag == "--dt")
            options.dt = std::strtof(value, nullptr);
        else if (flag == "--seed")
            options.seed = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
        else if (flag == "--seconds")
            options.seconds = std::strtof(value, nullptr);
        else if (flag == "--every")
            options.every = std::atoi(value);
        else if (flag == "--at")
            times = value;
        else if (flag == "--out")
            options.outDirectory = value;
        else if (flag == "--sheet")
            options.sheetPath = value;
        else if (flag == "--sheet-interval")
            options.sheetInterval = std::strtof(value, nullptr);
        else if (flag == "--shrink")
            options.shrink = std::atoi(value);
        else if (flag == "--sheet-shrink")
            options.sheetShrink = std::atoi(value);
        else
            return false;
    }
    if (!(options.dt > 0.0f) || !(options.seconds > 0.0f) || options.every < 0 || !(options.sheetInterval > 0.0f) ||
        options.shrink < 1 || options.sheetShrink < 1)
        return false;
    std::stringstream list(times);
    for (std::string time; std::getline(list, time, ',');)
        options.frameNumbers.insert(std::lround(std::strtod(time.c_str(), nullptr) / options.dt));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    FilmOptions options;
    if (!parse(argc, argv, options)) {
        usage();
        return 2;
    }
    const bool writesFrames = options.every > 0 || !options.frameNumbers.empty();
    if (writesFrames)
        std::filesystem::create_directories(options.outDirectory);

    SceneRun run(options.seed);
    ContactSheet sheet(8, options.sheetShrink);
    const long frames = std::lround(options.seconds / options.dt);
    const long sheetStep = std::max(1L, std::lround(options.sheetInterval / options.dt));
    int writtenFrames = 0;
    for (long n = 1; n <= frames && !run.scene().quitRequested(); ++n) {
        const bool wanted = (options.every > 0 && n % options.every == 0) || options.frameNumbers.count(n) > 0;
        const bool onSheet = !options.sheetPath.empty() && n % sheetStep == 0;
        run.frame(options.dt, wanted || onSheet);
        if (!wanted && !onSheet)
            continue;
        const Image& picture = run.capturedFrame();
        if (wanted) {
            char name[64];
            snprintf(name, sizeof name, "/frame_%06ld.png", n);
            const bool written = options.shrink > 1 ? writePng(shrinkImage(picture, options.shrink), options.outDirectory + name)
                                                    : writePng(picture, options.outDirectory + name);
            if (!written) {
                fprintf(stderr, "dungeon-film: cannot write %s%s\n", options.outDirectory.c_str(), name);
                return 1;
            }
            ++writtenFrames;
        }
        if (onSheet)
            sheet.add(picture, static_cast<float>(n * static_cast<double>(options.dt)));
    }
    if (!options.sheetPath.empty() && !sheet.write(options.sheetPath)) {
        fprintf(stderr, "dungeon-film: cannot write %s\n", options.sheetPath.c_str());
        return 1;
    }
    printf("dungeon-film: %ld frames of %.4f s, %d written%s%s\n", frames, options.dt, writtenFrames,
           options.sheetPath.empty() ? "" : ", contact sheet ", options.sheetPath.c_str());
    return 0;
}
