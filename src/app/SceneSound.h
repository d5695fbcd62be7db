// The scene's sound: the torches, the fireball and the ambience where the level puts them, and the frame's events
// heard in the frame they happen, mixed live on the device or offline for a film.
#pragma once

#include "app/TileOcclusion.h"
#include "audio/LivePlayback.h"
#include "audio/Mixer.h"
#include "audio/Sound.h"
#include "base/SeededRandom.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

class Camera;

namespace game {
class Player;
}

class SceneSound {
public:
    // Silent mixes nothing and reads no file; Deferred reads the sounds but opens the device only when asked, as a
    // page may play only after the visitor's first key or click; Offline leaves the mixing to the caller, as a film does.
    enum class Output { Silent, Live, Deferred, Offline };

    // What the sound watches of the scene at the end of a frame's update.
    struct Moment {
        bool moving = false;
        uint16_t actionKind = 0;
        int32_t column = 0;
        int32_t row = 0;
        float yaw = 0.0f;
        bool casting = false;
        bool spellLit = false;
        size_t messageGlyphs = 0;
        uint32_t refusedMoves = 0;

        static Moment of(const Camera& camera, const game::Player& player, size_t messageGlyphs);
    };

    // What happened between two moments, each heard once.
    struct Events {
        bool stepped = false;
        bool turned = false;
        bool castBegan = false;
        bool spellEnded = false;
        bool messageShown = false;
        bool bumped = false;
    };
    static Events between(const Moment& before, const Moment& now);

    // A torch farther than this, ten tiles, is not heard.
    static constexpr float torchReach = 30.0f;
    // At most this many torches are heard at once: the loudest.
    static constexpr size_t torchBudget = 4;
    // How many steps round the eye make the room whose size the reverb follows.
    static constexpr int roomSteps = 2;

    // Reads the sounds and, for Live, opens the device; when either cannot be done the sound stays silent and says
    // why in one line on standard error. Each torch is heard from its place, through the walls of the grid; the
    // sound's own choices are drawn from the seed, never from the effects' random numbers, so that the sound changes
    // no frame.
    SceneSound(Output output, float volume, const std::vector<glm::vec3>& torches = {},
               TileOcclusion occlusion = TileOcclusion(), uint64_t seed = 1);

    // For Deferred: opens the device as Live does, from here on; what happened before is not heard.
    void openDevice();
    // Deferred and not yet asked to open the device.
    bool waiting() const { return output == Output::Deferred; }

    SceneSound(const SceneSound&) = delete;
    SceneSound& operator=(const SceneSound&) = delete;

    // Once a frame, after the update: the eye, where the fireball is and whether it burns, and how much message
    // text is on screen.
    void frame(const Camera& camera, const game::Player& player, const glm::vec3& fireball, bool fireballBurning,
               size_t messageGlyphs);

    // The next frames of the offline mix, two samples a frame; silence unless the output is Offline.
    void mix(int16_t* out, size_t frames);
    bool silent() const { return output == Output::Silent; }

    static constexpr int sampleRate = audio::Mixer::sampleRate;
    // How much of the stone's reverb is heard from the next frame on; a test of where the sources are heard from
    // may leave the room dry.
    float reverbLevel = 0.5f;
    // Where the loop of the torch of the given index starts, so that no two torches flutter in step.
    static size_t torchStart(size_t torch, size_t loopFrames);

    // How a step is played: which of the variants there are (eight, or four in a sound folder made before the
    // others), never the one before, a few percent off in pitch, about 2 dB off in level.
    struct Step {
        int variant = 0;
        float pitch = 1.0f;
        float level = 1.0f;
    };
    static constexpr int stepVariants = 8;
    static Step chooseStep(SeededRandom& random, int previous, int variants = stepVariants);

private:
    enum Cue {
        Footstep1,
        Footstep8 = Footstep1 + stepVariants - 1,
        TurnCue,
        Bump,
        TorchLoop,
        FireballLoop,
        SpellCast,
        SpellEnd,
        Chime,
        AmbienceLoop,
        Crackle1,
        Crackle4 = Crackle1 + 3,
        Drip1,
        Drip3 = Drip1 + 2,
        cueCount
    };
    static const char* const cueFiles[cueCount];

    bool loadSounds(std::string& problem);
    // How many of the cues from the first on were read, up to most.
    int loadedFrom(int first, int most) const;
    void play();
    void fallSilent(const std::string& problem);
    void startLoops();
    // Keeps the loudest torches within reach playing, each from its place, and lets the others go; each heard
    // torch crackles now and then.
    void hearTorches(const glm::vec3& eye);
    // The drips of water that fall now here, now there round the eye.
    void hearDrips(const glm::vec3& eye);
    // Plays a one-shot at a place behind the given walls, due at the mix's frame, or at once when that is past.
    void playAt(const audio::Sound& sound, uint64_t due, const glm::vec3& place, float walls, float level,
                float pitch);
    void hear(const Events& events);

    struct Torch {
        glm::vec3 place;
        int voice = -1;
        float walls = 0.0f;
        float loudness = 0.0f;
        uint64_t nextCrackle = 0;
    };

    Output output;
    std::array<audio::Sound, cueCount> sounds;
    audio::Mixer mixer;
    audio::LivePlayback playback;
    Moment previous;
    TileOcclusion stone;
    SeededRandom random;
    int lastStep = -1;
    // The steps, crackles and drips the sound folder holds.
    int steps = stepVariants;
    int crackles = 0;
    int drips = 0;
    uint64_t nextDrip = 0;
    std::vector<Torch> torches;
    // The torches by loudness, kept at the torches' count so that no frame allocates.
    std::vector<size_t> loudest;
    int fireballVoice = -1;
};
