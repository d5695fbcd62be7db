// Makes the eight character portraits under <assets>/portraits/: painted heads and shoulders, lit from the upper left.
#include "textures/PortraitGenerator.h"

#include "picture/PngWriter.h"
#include "textures/PortraitPainters.h"

#include <iterator>
#include <thread>
#include <vector>

namespace {

// Each table entry pairs a painter with its file name, and generatePortraits paints the entries on
// two threads, writes them as PNG files and returns true only if every write succeeded.
struct PortraitFile {
    Picture (*paint)();
    const char* file;
};

const PortraitFile portraitFiles[] = {
    {paintHumanFemale1, "human_female_01.png"}, {paintHumanFemale2, "human_female_02.png"},
    {paintHumanMale1, "human_male_01.png"},     {paintHumanMale2, "human_male_02.png"},
    {paintHumanMale3, "human_male_03.png"},     {paintMinotaurFemale, "minotaur_female_01.png"},
    {paintMinotaurMale, "minotaur_male_01.png"}, {paintDeadPortrait, "portrait_dead.png"},
};

} // namespace

bool generatePortraits(const std::string& assetDirectory)
{
    const std::string folder = assetDirectory + "/portraits/";
    // Two threads share the eight pictures.
    bool written[2] = {true, true};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        // t is captured by value because the loop changes it while threads run. Thread 0 takes
        // entries 0, 2, 4, 6 and thread 1 takes 1, 3, 5, 7, each clearing only its own flag, so no
        // lock is needed.
        threads.emplace_back([t, &folder, &written] {
            for (size_t i = t; i < std::size(portraitFiles); i += 2)
                if (!writePng(portraitFiles[i].paint(), folder + portraitFiles[i].file))
                    written[t] = false;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    return written[0] && written[1];
}
