// The mixer's placing of sources and its sample loop.
#include "audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

// The lengths of the reverb's lines, 27 to 65 ms, no two with a common factor, so that their echoes never pile up.
const size_t lineLengths[] = {601, 691, 797, 907, 1009, 1163, 1277, 1423};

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

Mixer::Hearing Mixer::placedHearing(const glm::vec3& listener, const glm::vec3& right, const glm::vec3& source,
                                    float walls)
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
    // Stone lets the lows through: the first wall leaves about 1.5 kHz, each further one lowers it.
    const float stone = std::clamp(walls, 0.0f, mostWalls);
    if (stone > 0.0f) {
        const float occluded = std::pow(wallGain, stone);
        hearing.gain.left *= occluded;
        hearing.gain.right *= occluded;
        const float cutoffHz = 1500.0f / std::max(stone, 1.0f);
        const float walled = 1.0f - std::exp(-2.0f * 3.14159265f * cutoffHz / sampleRate);
        const float dark = 1.0f - std::min(stone, 1.0f) * (1.0f - walled);
        hearing.brightness.left = std::min(hearing.brightness.left, dark);
        hearing.brightness.right = std::min(hearing.brightness.right, dark);
    }
    hearing.send = std::sqrt(fade) * std::pow(wallGain, 0.5f * stone);
    return hearing;
}

int Mixer::play(const Sound& sound, bool looping)
{
    return play(sound, looping, Voicing());
}

int Mixer::play(const Sound& sound, bool looping, const Voicing& voicing)
{
    if (sound.sampleRate != sampleRate || (sound.channels != 1 && sound.channels != 2) || sound.frameCount() == 0)
        return -1;
    if (!std::isfinite(voicing.level) || voicing.level < 0.0f || !(voicing.pitch >= 0.25f && voicing.pitch <= 4.0f) ||
        !(voicing.room >= 0.0f && voicing.room <= 1.0f))
        return -1;
    if (voicing.placed && (!finite(voicing.source) || std::isnan(voicing.walls)))
        return -1;
    Voice voice;
    voice.sound = &sound;
    voice.looping = looping;
    voice.kind = voicing.kind;
    voice.level = voicing.level;
    voice.room = voicing.room;
    voice.position = static_cast<uint64_t>(voicing.startFrame % sound.frameCount()) << 32;
    voice.step = static_cast<uint64_t>(std::llround(static_cast<double>(voicing.pitch) * 4294967296.0));
    voice.placed = voicing.placed;
    voice.source = voicing.source;
    voice.walls = voicing.walls;
    voice.delay = voicing.delayFrames;
    aim(voice);
    if (!voice.sound)
        return -1;
    const int slot = slotFor(worth(voice));
    if (slot < 0)
        return -1;
    Voice& taken = voices[static_cast<size_t>(slot)];
    voice.generation = taken.generation + 1 < std::numeric_limits<int>::max() / voiceCount ? taken.generation + 1 : 0;
    taken = voice;
    return slot + voiceCount * taken.generation;
}

int Mixer::slotFor(float newWorth)
{
    int least = -1;
    for (int i = 0; i < voiceCount; ++i) {
        const Voice& voice = voices[static_cast<size_t>(i)];
        if (!voice.sound)
            return i;
        if (least < 0 || worth(voice) < worth(voices[static_cast<size_t>(least)]))
            least = i;
    }
    Voice& given = voices[static_cast<size_t>(least)];
    if (worth(given) >= newWorth)
        return -1;
    // A sound never heard goes at once; one that was heard fades out in a slot of its own, in place of the fading
    // sound that is quietest by now.
    if (given.heard) {
        auto louder = [](const Voice& voice) { return std::max(voice.now.gain.left, voice.now.gain.right); };
        Voice* into = nullptr;
        for (Voice& other : fading)
            if (!into || !other.sound || (into->sound && louder(other) < louder(*into)))
                into = &other;
        *into = given;
        into->stopping = true;
        into->target.gain = StereoGain();
        into->target.send = 0.0f;
    }
    given.sound = nullptr;
    return least;
}

float Mixer::worth(const Voice& voice)
{
    static const float weights[] = {1.0f, 2.0f, 4.0f};
    if (voice.stopping)
        return 0.0f;
    return voice.level * std::max(voice.target.gain.left, voice.target.gain.right) *
           weights[static_cast<size_t>(voice.kind)];
}

Mixer::Voice* Mixer::find(int voice)
{
    return const_cast<Voice*>(static_cast<const Mixer*>(this)->find(voice));
}

const Mixer::Voice* Mixer::find(int voice) const
{
    if (voice < 0)
        return nullptr;
    const Voice& found = voices[static_cast<size_t>(voice % voiceCount)];
    return found.sound && found.generation == voice / voiceCount ? &found : nullptr;
}

void Mixer::place(int voice, const glm::vec3& source, float walls)
{
    Voice* placed = find(voice);
    if (!placed)
        return;
    if (!finite(source) || std::isnan(walls)) {
        silence(*placed);
        return;
    }
    placed->placed = true;
    placed->source = source;
    placed->walls = walls;
    aim(*placed);
}

void Mixer::stop(int voice)
{
    Voice* stopped = find(voice);
    if (!stopped)
        return;
    stopped->stopping = true;
    stopped->target.gain = StereoGain();
    stopped->target.send = 0.0f;
}

bool Mixer::playing(int voice) const
{
    return find(voice) != nullptr;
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
    const Hearing target = voice.placed ? placedHearing(listener, listenerRight, voice.source, voice.walls)
                                        : Hearing{StereoGain{middle, middle}, StereoGain{1.0f, 1.0f}, middle};
    // Far enough apart, finite places give an infinite distance and a gain that is no number, which would enter
    // the block shared by every voice.
    if (!std::isfinite(target.gain.left) || !std::isfinite(target.gain.right)) {
        silence(voice);
        return;
    }
    voice.target = target;
    voice.target.gain.left *= voice.level;
    voice.target.gain.right *= voice.level;
    voice.target.send *= voice.level * voice.room;
    // A sound starts at once at its loudness, from where it is placed before it is heard; only later changes glide.
    if (!voice.heard)
        voice.now = voice.target;
}

void Mixer::silence(Voice& voice) const
{
    // A voice that was never mixed ends before a sample of it is heard; one that was fades out from the gain it
    // had, so that it does not click.
    if (!voice.heard) {
        voice.sound = nullptr;
        return;
    }
    voice.stopping = true;
    voice.target.gain = StereoGain();
    voice.target.send = 0.0f;
}

void Mixer::mixVoice(Voice& voice, float* into, float* send, size_t frames, float step)
{
    const Sound& sound = *voice.sound;
    const uint64_t length = sound.frameCount();
    const size_t channels = static_cast<size_t>(sound.channels);
    const int16_t* samples = sound.samples.data();
    voice.heard = voice.heard || frames > 0;
    for (size_t i = 0; i < frames; ++i) {
        if (voice.delay > 0) {
            --voice.delay;
            continue;
        }
        uint64_t frame = voice.position >> 32;
        if (frame >= length) {
            if (!voice.looping) {
                voice.sound = nullptr;
                return;
            }
            voice.position -= length << 32;
            frame -= length;
        }
        Hearing& now = voice.now;
        const Hearing& target = voice.target;
        now.gain.left += std::clamp(target.gain.left - now.gain.left, -step, step);
        now.gain.right += std::clamp(target.gain.right - now.gain.right, -step, step);
        now.brightness.left += std::clamp(target.brightness.left - now.brightness.left, -gainStep, gainStep);
        now.brightness.right += std::clamp(target.brightness.right - now.brightness.right, -gainStep, gainStep);
        now.send += std::clamp(target.send - now.send, -step, step);
        const size_t at = static_cast<size_t>(frame) * channels;
        float left = samples[at];
        float right = samples[at + channels - 1];
        // Between two frames at another pitch, the line between them; the next of a loop's last is its first.
        const uint32_t fraction = static_cast<uint32_t>(voice.position);
        if (fraction != 0) {
            const uint64_t next = frame + 1 < length ? frame + 1 : voice.looping ? 0 : frame;
            const size_t nextAt = static_cast<size_t>(next) * channels;
            const float weight = fraction * (1.0f / 4294967296.0f);
            left += weight * (samples[nextAt] - left);
            right += weight * (samples[nextAt + channels - 1] - right);
        }
        into[2 * i] += lowPass(voice.filtered.left, left, now.brightness.left) * now.gain.left;
        into[2 * i + 1] += lowPass(voice.filtered.right, right, now.brightness.right) * now.gain.right;
        send[i] += 0.5f * (voice.filtered.left + voice.filtered.right) * now.send;
        voice.position += voice.step;
        if (voice.stopping && now.gain.left == 0.0f && now.gain.right == 0.0f && now.send == 0.0f) {
            voice.sound = nullptr;
            return;
        }
    }
}

void Mixer::reverberate(float* into, const float* send, size_t frames)
{
    if (feedbackSeconds != reverbSeconds) {
        feedbackSeconds = reverbSeconds;
        // Each line's gain takes 60 dB off in the reverb's time, whatever its length.
        const float seconds = std::clamp(reverbSeconds, 0.1f, 10.0f);
        for (size_t k = 0; k < reverbLines; ++k)
            feedback[k] = std::pow(10.0f, -3.0f * lineLengths[k] / (seconds * sampleRate));
    }
    // Stone is bright, but air takes the highest highs on every pass: about 4 kHz.
    const float damping = 0.68f;
    const float level = std::isfinite(reverbLevel) ? reverbLevel * 0.25f : 0.0f;
    for (size_t i = 0; i < frames; ++i) {
        std::array<float, reverbLines> passed;
        float sum = 0.0f;
        float left = 0.0f;
        float right = 0.0f;
        for (size_t k = 0; k < reverbLines; ++k) {
            const float out = lines[k][cursor[k]];
            damped[k] += damping * (out - damped[k]);
            passed[k] = damped[k] * feedback[k];
            sum += passed[k];
            // Each ear hears every line, by two orthogonal rows of signs, so that the ears hear the room apart
            // and neither is favoured at any one pitch.
            left += (k & 1) != 0 ? -out : out;
            right += (k & 2) != 0 ? -out : out;
        }
        // A Householder reflection mixes every line into every other without gain or loss.
        const float reflected = 0.25f * sum;
        for (size_t k = 0; k < reverbLines; ++k) {
            // The sound enters the lines by a third row of signs, orthogonal to the ears' two.
            const float entering = ((k ^ (k >> 1)) & 1) != 0 ? -send[i] : send[i];
            lines[k][cursor[k]] = passed[k] - reflected + entering;
            cursor[k] = cursor[k] + 1 == lineLengths[k] ? 0 : cursor[k] + 1;
        }
        into[2 * i] += level * left;
        into[2 * i + 1] += level * right;
    }
}

void Mixer::limit(float* frames, size_t count)
{
    const float ceiling = limitLevel * 32767.0f;
    // A time constant of about 50 ms.
    const float release = 1.0f / (0.05f * sampleRate);
    for (size_t i = 0; i < count; ++i) {
        float* frame = frames + 2 * i;
        const float peak = std::max(std::fabs(frame[0]), std::fabs(frame[1]));
        if (peak * limiterGain > ceiling)
            limiterGain = ceiling / peak;
        frame[0] *= limiterGain;
        frame[1] *= limiterGain;
        limiterGain = std::min(1.0f, limiterGain + release * (1.0f - limiterGain) + 1e-7f);
    }
}

void Mixer::mix(int16_t* out, size_t frames)
{
    // A sound that makes room fades out in about a millisecond and a half.
    const float fadingStep = 1.0f / 32.0f;
    while (frames > 0) {
        const size_t count = std::min(frames, blockFrames);
        std::fill(block.begin(), block.begin() + 2 * count, 0.0f);
        std::fill(sendBlock.begin(), sendBlock.begin() + count, 0.0f);
        for (Voice& voice : voices)
            if (voice.sound)
                mixVoice(voice, block.data(), sendBlock.data(), count, gainStep);
        for (Voice& voice : fading)
            if (voice.sound)
                mixVoice(voice, block.data(), sendBlock.data(), count, fadingStep);
        // A dry mix leaves the room's lines untouched, so that it is exactly the sum of its voices.
        if (reverbLevel != 0.0f)
            reverberate(block.data(), sendBlock.data(), count);
        limit(block.data(), count);
        for (size_t i = 0; i < 2 * count; ++i)
            out[i] = toSample(block[i] * masterVolume);
        out += 2 * count;
        frames -= count;
        clock += count;
    }
}

} // namespace audio
