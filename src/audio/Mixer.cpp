// The mixer's placing of sources and its sample loop.
#include "audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace audio {

namespace {

bool finite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Defined for every value: NaN is silence, and infinities and values past the range clip to its ends.
int16_t toSample(float value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int16_t>(std::clamp(std::nearbyint(value), -32768.0f, 32767.0f));
}

} // namespace

Mixer::StereoGain Mixer::placedGain(const glm::vec3& listener, const glm::vec3& right, const glm::vec3& source)
{
    const glm::vec3 offset = source - listener;
    const float distance = glm::length(offset);
    const float fade = fullDistance / std::max(fullDistance, distance);
    // Height does not pan: the angle is taken in the floor's plane, where the ears are.
    const glm::vec3 flat(offset.x, 0.0f, offset.z);
    const glm::vec3 flatRight(right.x, 0.0f, right.z);
    const float flatLength = glm::length(flat);
    const float rightLength = glm::length(flatRight);
    float pan = 0.0f;
    if (flatLength > 1e-4f && rightLength > 1e-4f)
        pan = std::clamp(glm::dot(flat, flatRight) / (flatLength * rightLength), -1.0f, 1.0f);
    const float angle = (pan + 1.0f) * 0.25f * 3.14159265358979f;
    return {fade * std::cos(angle), fade * std::sin(angle)};
}

int Mixer::play(const Sound& sound, bool looping)
{
    if (sound.sampleRate != sampleRate || (sound.channels != 1 && sound.channels != 2) || sound.frameCount() == 0)
        return -1;
    for (int i = 0; i < voiceCount; ++i) {
        Voice& voice = voices[static_cast<size_t>(i)];
        if (voice.sound)
            continue;
        voice = Voice();
        voice.sound = &sound;
        voice.looping = looping;
        aim(voice);
        // A new sound starts at once at its loudness; only later changes glide.
        voice.gain = voice.target;
        return i;
    }
    return -1;
}

void Mixer::place(int voice, const glm::vec3& source)
{
    if (!playing(voice))
        return;
    Voice& placed = voices[static_cast<size_t>(voice)];
    if (!finite(source)) {
        silence(placed);
        return;
    }
    placed.placed = true;
    placed.source = source;
    aim(placed);
}

void Mixer::stop(int voice)
{
    if (!playing(voice))
        return;
    Voice& stopped = voices[static_cast<size_t>(voice)];
    stopped.stopping = true;
    stopped.target = StereoGain();
}

bool Mixer::playing(int voice) const
{
    return voice >= 0 && voice < voiceCount && voices[static_cast<size_t>(voice)].sound != nullptr;
}

void Mixer::setListener(const glm::vec3& position, const glm::vec3& right)
{
    // A listener that is nowhere would silence every source; the sources stay heard from where it was.
    if (!finite(position) || !finite(right))
        return;
    listener = position;
    listenerRight = right;
    for (Voice& voice : voices)
        if (voice.sound)
            aim(voice);
}

void Mixer::aim(Voice& voice) const
{
    if (voice.stopping)
        return;
    const float middle = std::sqrt(0.5f);
    const StereoGain target =
        voice.placed ? placedGain(listener, listenerRight, voice.source) : StereoGain{middle, middle};
    // Far enough apart, finite places give an infinite distance and a gain that is no number, which would enter
    // the block shared by every voice.
    if (!std::isfinite(target.left) || !std::isfinite(target.right)) {
        silence(voice);
        return;
    }
    voice.target = target;
}

void Mixer::silence(Voice& voice) const
{
    // A voice that was never mixed ends before a sample of it is heard; one that was fades out from the gain it
    // had, so that it does not click.
    if (voice.frame == 0) {
        voice = Voice();
        return;
    }
    voice.stopping = true;
    voice.target = StereoGain();
}

void Mixer::mixVoice(Voice& voice, float* into, size_t frames)
{
    const Sound& sound = *voice.sound;
    const size_t length = sound.frameCount();
    const bool stereo = sound.channels == 2;
    const int16_t* samples = sound.samples.data();
    for (size_t i = 0; i < frames; ++i) {
        if (voice.frame == length) {
            if (!voice.looping) {
                voice.sound = nullptr;
                return;
            }
            voice.frame = 0;
        }
        voice.gain.left += std::clamp(voice.target.left - voice.gain.left, -gainStep, gainStep);
        voice.gain.right += std::clamp(voice.target.right - voice.gain.right, -gainStep, gainStep);
        const size_t at = voice.frame * static_cast<size_t>(sound.channels);
        const float left = samples[at];
        const float right = stereo ? samples[at + 1] : left;
        into[2 * i] += left * voice.gain.left;
        into[2 * i + 1] += right * voice.gain.right;
        ++voice.frame;
        if (voice.stopping && voice.gain.left == 0.0f && voice.gain.right == 0.0f) {
            voice.sound = nullptr;
            return;
        }
    }
}

void Mixer::mix(int16_t* out, size_t frames)
{
    while (frames > 0) {
        const size_t count = std::min(frames, blockFrames);
        std::fill(block.begin(), block.begin() + 2 * count, 0.0f);
        for (Voice& voice : voices)
            if (voice.sound)
                mixVoice(voice, block.data(), count);
        for (size_t i = 0; i < 2 * count; ++i)
            out[i] = toSample(block[i] * masterVolume);
        out += 2 * count;
        frames -= count;
    }
}

} // namespace audio
