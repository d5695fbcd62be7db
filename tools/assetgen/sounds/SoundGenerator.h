// Makes the sound files under <assets>/sound/: 16-bit WAV at 22050 Hz, mono but for the air, the same bytes every run.
#pragma once

#include "audio/Sound.h"

#include <string>
#include <vector>

struct GeneratedSound {
    std::string file;
    bool loop;
    audio::Sound sound;
};

// Every sound of the run tree, made in memory.
std::vector<GeneratedSound> makeSounds();

bool generateSounds(const std::string& assetDirectory);
