// The catalogue of generated sounds: which painter makes which file from which seed, and at what level.
#include "sounds/SoundGenerator.h"

#include "audio/WavFile.h"
#include "sounds/SoundPainters.h"

#include <cstdio>

namespace {

// Turns a fixed table of recipes into finished sounds and writes them out as WAV files. Each
// recipe pairs a painter with a seed; the painter's signal is converted to a sound at the recipe's
// peak level, with a second painting for the right ear where the recipe asks for stereo. The whole
// set is painted in memory, in table order, before the first file is written.
struct SoundRecipe {
    const char* file;
    Signal (*paint)(uint64_t seed);
    uint64_t seed;
    // Of full scale; the mixer sets the loudness, this only leaves the sounds' balance and some headroom.
    float peakLevel;
    bool loop;
    // Painted again from the next seed for the right ear.
    bool stereo = false;
};

// Entries that share a painter need different seeds, since a painter gives the same signal for the
// same seed. A stereo entry also uses up the seed after its own: the ambience takes 901 for the
// left ear and 902 for the right.
const SoundRecipe recipes[] = {
    {"footstep_1.wav", paintFootstep, 101, 0.5f, false},
    {"footstep_2.wav", paintFootstep, 102, 0.5f, false},
    {"footstep_3.wav", paintFootstep, 103, 0.5f, false},
    {"footstep_4.wav", paintFootstep, 104, 0.5f, false},
    {"footstep_5.wav", paintFootstep, 105, 0.5f, false},
    {"footstep_6.wav", paintFootstep, 106, 0.5f, false},
    {"footstep_7.wav", paintFootstep, 107, 0.5f, false},
    {"footstep_8.wav", paintFootstep, 108, 0.5f, false},
    {"turn.wav", paintTurn, 201, 0.3f, false},
    {"bump.wav", paintBump, 301, 0.6f, false},
    {"torch_loop.wav", paintTorchLoop, 401, 0.4f, true},
    {"fireball_loop.wav", paintFireballLoop, 501, 0.5f, true},
    {"spell_cast.wav", paintSpellCast, 601, 0.5f, false},
    {"spell_end.wav", paintSpellEnd, 701, 0.4f, false},
    {"chime.wav", paintChime, 801, 0.45f, false},
    {"ambience_loop.wav", paintAmbienceLoop, 901, 0.25f, true, true},
    {"crackle_1.wav", paintCrackle, 1001, 0.5f, false},
    {"crackle_2.wav", paintCrackle, 1002, 0.5f, false},
    {"crackle_3.wav", paintCrackle, 1003, 0.5f, false},
    {"crackle_4.wav", paintCrackle, 1004, 0.5f, false},
    {"drip_1.wav", paintDrip, 1101, 0.4f, false},
    {"drip_2.wav", paintDrip, 1102, 0.4f, false},
    {"drip_3.wav", paintDrip, 1103, 0.4f, false},
};

} // namespace

std::vector<GeneratedSound> makeSounds()
{
    std::vector<GeneratedSound> sounds;
    for (const SoundRecipe& recipe : recipes) {
        const Signal signal = recipe.paint(recipe.seed);
        sounds.push_back({recipe.file, recipe.loop,
                          recipe.stereo ? signal.toStereoSound(recipe.paint(recipe.seed + 1), recipe.peakLevel)
                                        : signal.toSound(recipe.peakLevel)});
    }
    return sounds;
}

bool generateSounds(const std::string& assetDirectory)
{
    // One failed file does not stop the run: the rest are still tried, each failure is printed,
    // and the result is false if one or more went wrong.
    bool written = true;
    for (const GeneratedSound& generated : makeSounds()) {
        std::string problem;
        if (!audio::WavFile::save(assetDirectory + "/sound/" + generated.file, generated.sound, problem)) {
            fprintf(stderr, "assetgen: %s\n", problem.c_str());
            written = false;
        }
    }
    return written;
}
