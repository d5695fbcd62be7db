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
    // The output's rate; every sound played is at this rate, so no sample is ever resampled.
    static constexpr int sampleRate = 22050;
    static constexpr int voiceCount = 32;
    // Within this distance a source is at full loudness; beyond it, it fades with the inverse of the distance.
    static constexpr float fullDistance = 1.5f;
    // How far a gain moves per output frame towards its target, so a source that moves or stops does not click.
    static constexpr float gainStep = 1.0f / 256.0f;

    struct StereoGain {
        float left = 0.0f;
        float right = 0.0f;
    };

    // The equal-power pan of a source by its angle to the listener's right, faded by its distance; a source on the
    // listener is heard in the middle at full loudness.
    static StereoGain placedGain(const glm::vec3& listener, const glm::vec3& right, const glm::vec3& source);

    // Starts the sound at full loudness in the middle; the voice's number, or -1 when every voice is busy or the sound
    // is not at our rate in one or two channels. The sound must outlive the voice.
    int play(const Sound& sound, bool looping);
    // Where the voice's source is heard from; stays there until placed again or the listener moves. A place that is
    // no finite point, or one too far to give a gain, silences the voice for good and leaves the others as they are.
    void place(int voice, const glm::vec3& source);
    // The voice fades out and ends.
    void stop(int voice);
    bool playing(int voice) const;
    // A listener that is not finite is refused: the last one stays.
    void setListener(const glm::vec3& position, const glm::vec3& right);

    // Mixes the next frames into out, two samples a frame, left first. Allocates nothing; the result does not depend
    // on how a run is cut into calls.
    void mix(int16_t* out, size_t frames);

    float masterVolume = 1.0f;

private:
    struct Voice {
        const Sound* sound = nullptr;
        size_t frame = 0;
        bool looping = false;
        bool placed = false;
        bool stopping = false;
        glm::vec3 source{0.0f};
        StereoGain gain;
        StereoGain target;
    };

    void aim(Voice& voice) const;
    void silence(Voice& voice) const;
    void mixVoice(Voice& voice, float* into, size_t frames);

    static constexpr size_t blockFrames = 256;
    std::array<Voice, voiceCount> voices;
    std::array<float, 2 * blockFrames> block{};
    glm::vec3 listener{0.0f};
    glm::vec3 listenerRight{1.0f, 0.0f, 0.0f};
};

} // namespace audio
