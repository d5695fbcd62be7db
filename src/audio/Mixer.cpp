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

// The far ear's low pass for a source straight to one side: about 2.5 kHz, as a head shades it.
const float shadedBrightness = 1.0f - std::exp(-2.0f * 3.14159265f * 2500.0f / Mixer::sampleRate);

// One ear's one-pole low pass; open, it passes the sample exactly.
float lowPass(float& state, float in, float brightness)
{
    state = brightness >= 1.0f ? in : state + brightness * (in - state);
    return state;
}

} // namespace

Mixer::StereoGain Mixer::placedGain(const glm::vec3& listener, const glm::vec3& right, const glm::vec3& source)
{
    return placedHearing(listener, right, source).gain;
}

Mixer::Hearing Mixer::placedHearing(const glm::vec3& listener, const glm::vec3& right, const glm::vec3& source)
{
    const glm::vec3 offset = source - listener;
    const float distance = glm::length(offset);
    const float fade = fullDistance / std::max(fullDistance, distance);
    // Height does not pan: the side is taken in the floor's plane, where the ears are.
    const glm::vec3 flat(offset.x, 0.0f, offset.z);
    const glm::vec3 flatRight(right.x, 0.0f, right.z);
    const float flatLength = glm::length(flat);
    const float rightLength = glm::length(flatRight);
    float pan = 0.0f;
    // The cosine to the right far off; near, the offset to the right over the near distance, which meets it there
    // and falls to the middle on the listener, so that no step of a source swings it from ear to ear.
    if (rightLength > 1e-4f)
        pan = std::clamp(glm::dot(flat, flatRight) / (rightLength * std::max(flatLength, nearPanDistance)), -1.0f,
                         1.0f);
    // The widest pan leaves the far ear its floor of the near ear's gain, still at equal power.
    static const float widest = 4.0f / 3.14159265f * std::atan(1.0f / farEarFloor) - 1.0f;
    const float angle = (pan * widest + 1.0f) * 0.25f * 3.14159265f;
    Hearing hearing;
    hearing.gain = {fade * std::cos(angle), fade * std::sin(angle)};
    const float shade = 1.0f - std::fabs(pan) * (1.0f - shadedBrightness);
    hearing.brightness = pan < 0.0f ? StereoGain{1.0f, shade} : StereoGain{shade, 1.0f};
    return hearing;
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
    stopped.target.gain = StereoGain();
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
    const Hearing target = voice.placed ? placedHearing(listener, listenerRight, voice.source)
                                        : Hearing{StereoGain{middle, middle}, StereoGain{1.0f, 1.0f}};
    // Far enough apart, finite places give an infinite distance and a gain that is no number, which would enter
    // the block shared by every voice.
    if (!std::isfinite(target.gain.left) || !std::isfinite(target.gain.right)) {
        silence(voice);
        return;
    }
    voice.target = target;
    // A sound starts at once at its loudness, from where it is placed before it is heard; only later changes glide.
    if (!voice.heard)
        voice.now = target;
}

void Mixer::silence(Voice& voice) const
{
    // A voice that was never mixed ends before a sample of it is heard; one that was fades out from the gain it
    // had, so that it does not click.
    if (!voice.heard) {
        voice = Voice();
        return;
    }
    voice.stopping = true;
    voice.target.gain = StereoGain();
}

void Mixer::mixVoice(Voice& voice, float* into, size_t frames)
{
    const Sound& sound = *voice.sound;
    const size_t length = sound.frameCount();
    const bool stereo = sound.channels == 2;
    const int16_t* samples = sound.samples.data();
    voice.heard = voice.heard || frames > 0;
    for (size_t i = 0; i < frames; ++i) {
        if (voice.frame == length) {
            if (!voice.looping) {
                voice.sound = nullptr;
                return;
            }
            voice.frame = 0;
        }
        Hearing& now = voice.now;
        const Hearing& target = voice.target;
        now.gain.left += std::clamp(target.gain.left - now.gain.left, -gainStep, gainStep);
        now.gain.right += std::clamp(target.gain.right - now.gain.right, -gainStep, gainStep);
        now.brightness.left += std::clamp(target.brightness.left - now.brightness.left, -gainStep, gainStep);
        now.brightness.right += std::clamp(target.brightness.right - now.brightness.right, -gainStep, gainStep);
        const size_t at = voice.frame * static_cast<size_t>(sound.channels);
        const float left = samples[at];
        const float right = stereo ? samples[at + 1] : left;
        into[2 * i] += lowPass(voice.filtered.left, left, now.brightness.left) * now.gain.left;
        into[2 * i + 1] += lowPass(voice.filtered.right, right, now.brightness.right) * now.gain.right;
        ++voice.frame;
        if (voice.stopping && now.gain.left == 0.0f && now.gain.right == 0.0f) {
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
