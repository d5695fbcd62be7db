// The asset generator: writes every model, image, portrait, font and sound file of the run tree, the same every run.
#include "font/FontGenerator.h"
#include "models/ModelGenerator.h"
#include "sounds/SoundGenerator.h"
#include "textures/PortraitGenerator.h"
#include "textures/TextureGenerator.h"

#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: assetgen <assets directory>\n");
        return 2;
    }
    const std::string assets = argv[1];
    for (const char* folder : {"model", "texture", "portraits", "fonts", "sound"})
        std::filesystem::create_directories(assets + "/" + folder);

    // The five kinds of data are independent; each is made on its own thread.
    struct Job {
        const char* what;
        std::future<bool> done;
    };
    std::vector<Job> jobs;
    jobs.push_back({"models", std::async(std::launch::async, generateModels, assets)});
    jobs.push_back({"textures", std::async(std::launch::async, generateTextures, assets)});
    jobs.push_back({"portraits", std::async(std::launch::async, generatePortraits, assets)});
    jobs.push_back({"font", std::async(std::launch::async, generateFont, assets)});
    jobs.push_back({"sounds", std::async(std::launch::async, generateSounds, assets)});

    int status = 0;
    for (Job& job : jobs) {
        if (!job.done.get()) {
            fprintf(stderr, "assetgen: could not make the %s\n", job.what);
            status = 1;
        }
    }
    return status;
}
