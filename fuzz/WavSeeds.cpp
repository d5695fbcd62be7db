// Writes the seed corpus of the sound file reader: small files of each shape it reads, made by its own writer.
#include "audio/WavFile.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: wav_seeds <corpus directory>\n");
        return 2;
    }
    const struct {
        const char* name;
        int rate;
        int channels;
        std::vector<int16_t> samples;
    } seeds[] = {
        {"mono.wav", 22050, 1, {0, 1000, -1000, 32767, -32768, 5}},
        {"stereo.wav", 44100, 2, {1, -1, 2, -2}},
        {"empty.wav", 8000, 1, {}},
    };
    for (const auto& seed : seeds) {
        audio::Sound sound;
        sound.sampleRate = seed.rate;
        sound.channels = seed.channels;
        sound.samples = seed.samples;
        std::string problem;
        if (!audio::WavFile::save(std::string(argv[1]) + "/" + seed.name, sound, problem)) {
            fprintf(stderr, "wav_seeds: %s\n", problem.c_str());
            return 1;
        }
    }
    return 0;
}
