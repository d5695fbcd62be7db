// Our software mixer: one-shot and looping sources placed around a listener, mixed sample-exact into stereo 16-bit.
#pragma once

#include "audio/Sound.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>

namespace audio {

class Mixer {
public:
    // The output's rate; every sound played is at this rate, so only a pitch other than 1 resamples it.
    static constexpr int sampleRate = 22050;
    static constexpr int voiceCount = 32;
    // Within this distance a source is at full loudness; beyond it, it fades with the inverse of the distance.
    static constexpr float fullDistance = 1.5f;
    // Nearer than this across the floor, a source drifts towards the middle, so that one passing through the
    // listener crosses from ear to ear smoothly.
    static constexpr float nearPanDistance = 1.5f;
    // The far ear of a source straight to one side still hears it at this fraction of the near ear's gain.
    static constexpr float farEarFloor = 0.3f;
    // How far a gain moves per output frame towards its target, so a source that moves or stops does not click.
    static constexpr float gainStep = 1.0f / 256.0f;
    // Each wall between a source and the listener leaves this share of its loudness, and darkens it.
    static constexpr float wallGain = 0.45f;
    // Past this many walls a source is as quiet and as dark as it gets.
    static constexpr float mostWalls = 6.0f;
    // The limiter holds every sample of the sum within this share of full scale.
    static constexpr float limitLevel = 0.9f;

    // What a voice is, for the choice of which to keep when every voice is busy: the player's own sounds and the
    // messages before the sounds of the places, and those before the loops that fill the air.
    enum class Kind : uint8_t { Ambient, Place, Event };

    struct StereoGain {
        float left = 0.0f;
        float right = 0.0f;
    };

    // How a placed source reaches the ears: the gain of each, and how much of the highs each keeps, as the
    // coefficient of a one-pole low pass (1 keeps everything).
    struct Hearing {
        StereoGain gain;
        StereoGain brightness{1.0f, 1.0f};
        // What goes into the room's reverb; it falls more slowly with distance than the gains, so that a far source
        // sounds farther, and less behind walls, whose sound comes round them.
        float send = 0.0f;
    };

    // How a sound is played: its level and pitch (1 as it was made), the frame a loop starts at, its kind, and
    // where it is heard from from its first sample, and through how many walls, if it is placed.
    struct Voicing {
        float level = 1.0f;
        float pitch = 1.0f;
        size_t startFrame = 0;
        Kind kind = Kind::Event;
        bool placed = false;
        glm::vec3 source{0.0f};
        float walls = 0.0f;
        // Frames of silence before its first sample, for an event due within the next frames.
        size_t delayFrames = 0;
        // How much of it the room answers: 0 for a sound that is not in the room, such as a message's chime.
        float room = 1.0f;
    };

    // The equal-power pan of a source by its angle to the listener's right, faded by its distance, with the far ear
    // above its floor; a source on the listener is heard in the middle at full loudness.
    static StereoGain placedGain(const glm::vec3& listener, const glm::vec3& right, const glm::vec3& source);
    // The pan and the shade of the head (the far ear of a source to one side hears it darker), and the walls between
    // (0 for none, a share of one for a grille), which take loudness and highs away.
    static Hearing placedHearing(const glm::vec3& listener, const glm::vec3& right, const glm::vec3& source,
                                 float walls = 0.0f);

    // Starts the sound, at full loudness in the middle unless voiced otherwise; the voice's number, or -1 when the
    // sound is not at our rate in one or two channels, the voicing is no number or its pitch beyond a quarter or four
    // times, or every voice is busy with a sound that counts for more. When every voice is busy, the one that counts
    // for least, by its loudness and its kind, fades out fast to make room. The sound must outlive the voice.
    int play(const Sound& sound, bool looping);
    int play(const Sound& sound, bool looping, const Voicing& voicing);
    // Where the voice's source is heard from and through how many walls; stays there until placed again or the
    // listener moves. A place that is no finite point, or one too far to give a gain, or walls that are no number,
    // silence the voice for good and leave the others as they are.
    void place(int voice, const glm::vec3& source, float walls = 0.0f);
    // The voice fades out and ends.
    void stop(int voice);
    bool playing(int voice) const;
    // A listener that is not finite is refused: the last one stays.
    void setListener(const glm::vec3& position, const glm::vec3& right);

    // Mixes the next frames into out, two samples a frame, left first. Allocates nothing; the result does not depend
    // on how a run is cut into calls.
    void mix(int16_t* out, size_t frames);
    // Frames mixed since the start: the mix's own clock, which events are scheduled by.
    uint64_t framesMixed() const { return clock; }

    float masterVolume = 1.0f;
    // How much of the room's reverb is heard; 0 leaves the mix dry.
    float reverbLevel = 0.0f;
    // The time the reverb takes to fall by 60 dB, which a bigger room makes longer.
    float reverbSeconds = 1.0f;

private:
    struct Voice {
        const Sound* sound = nullptr;
        // Frames into the sound in 32.32 fixed point, so that a pitch steps alike in every run, and the step a frame.
        uint64_t position = 0;
        uint64_t step = uint64_t{1} << 32;
        // Counts the slot's sounds, so that the number of a voice given up no longer reaches the slot.
        int generation = -1;
        Kind kind = Kind::Event;
        float level = 1.0f;
        float room = 1.0f;
        bool looping = false;
        bool placed = false;
        bool stopping = false;
        // Once a sample of it is mixed, a change glides and an end fades.
        bool heard = false;
        glm::vec3 source{0.0f};
        float walls = 0.0f;
        size_t delay = 0;
        Hearing now;
        Hearing target;
        // Each ear's low pass, as it was after the last frame.
        StereoGain filtered;
    };

    Voice* find(int voice);
    const Voice* find(int voice) const;
    void aim(Voice& voice) const;
    void silence(Voice& voice) const;
    // What a voice counts for when one must make room: its louder ear, weighed by its kind.
    static float worth(const Voice& voice);
    // The slot for a new sound of the given worth: a free one, or the one that counts for least when the new sound
    // counts for more, its sound moved to fade out; -1 when there is none.
    int slotFor(float newWorth);
    void mixVoice(Voice& voice, float* into, float* send, size_t frames, float step);
    // The room's answer to what the voices sent, added to the block.
    void reverberate(float* into, const float* send, size_t frames);
    // Holds the block's peaks under the limit: the gain falls at once and climbs back over about 50 ms.
    void limit(float* frames, size_t count);

    static constexpr size_t blockFrames = 256;
    static constexpr size_t fadingCount = 4;
    static constexpr size_t reverbLines = 8;
    static constexpr size_t longestLine = 2048;
    std::array<Voice, voiceCount> voices;
    // Sounds that made room for others, fading out fast so that they end without a click.
    std::array<Voice, fadingCount> fading;
    float limiterGain = 1.0f;
    uint64_t clock = 0;
    // The room: a feedback delay network of eight lines of stone, each pass through a line darker than the last.
    std::array<float, blockFrames> sendBlock{};
    std::array<std::array<float, longestLine>, reverbLines> lines{};
    std::array<size_t, reverbLines> cursor{};
    std::array<float, reverbLines> damped{};
    std::array<float, reverbLines> feedback{};
    float feedbackSeconds = 0.0f;
    std::array<float, 2 * blockFrames> block{};
    glm::vec3 listener{0.0f};
    glm::vec3 listenerRight{1.0f, 0.0f, 0.0f};
};

} // namespace audio
