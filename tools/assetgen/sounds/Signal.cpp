// Mixing, filtering and scaling the sound painters' signals.
#include "sounds/Signal.h"

#include <algorithm>
#include <cmath>

Signal::Signal(float seconds) : samples(sampleAt(seconds), 0.0f) {}

// Rounds to the nearest sample, so 0.06 s gives 1323. Negative times become 0 first, as they would
// otherwise turn into huge unsigned sizes.
size_t Signal::sampleAt(float seconds)
{
    return static_cast<size_t>(std::lround(std::max(seconds, 0.0f) * rate));
}

void Signal::mix(const Signal& other, size_t offset, float gain, bool wrap)
{
    // An empty signal has nowhere to mix into, and the wrap below would take a remainder by zero.
    if (samples.empty())
        return;
    for (size_t i = 0; i < other.size(); ++i) {
        const size_t at = offset + i;
        if (at < size())
            samples[at] += gain * other.samples[i];
        else if (wrap)
            samples[at % size()] += gain * other.samples[i];
    }
}

void Signal::filter(const std::function<float(float)>& step, bool loop)
{
    // Two laps settle every filter the painters use: the slowest has a time constant far below one loop.
    const int warmLaps = loop ? 2 : 0;
    // The warm-up laps throw their results away and leave the samples untouched; only the state
    // kept inside step carries over into the pass that writes.
    for (int lap = 0; lap < warmLaps; ++lap)
        for (float sample : samples)
            step(sample);
    for (float& sample : samples)
        sample = step(sample);
}

void Signal::shape(const std::function<float(float)>& gain)
{
    for (size_t i = 0; i < size(); ++i)
        samples[i] *= gain(time(i));
}

float Signal::peak() const
{
    float most = 0.0f;
    for (float sample : samples)
        most = std::max(most, std::fabs(sample));
    return most;
}

float Signal::rms(size_t first, size_t count) const
{
    double sum = 0.0;
    // The window is cut at the signal's end; one that holds no samples yields 0 instead of a
    // division by zero.
    const size_t last = std::min(size(), first + count);
    for (size_t i = first; i < last; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return last > first ? static_cast<float>(std::sqrt(sum / static_cast<double>(last - first))) : 0.0f;
}

audio::Sound Signal::toSound(float peakLevel) const
{
    audio::Sound sound;
    sound.sampleRate = rate;
    sound.channels = 1;
    const float most = peak();
    // Silence has no peak to divide by and stays silent. With a peak of 0.5 and a peakLevel of
    // 0.8, the loudest sample comes out as 26214 in size.
    const float scale = most > 0.0f ? peakLevel * 32767.0f / most : 0.0f;
    sound.samples.reserve(size());
    for (float sample : samples)
        sound.samples.push_back(static_cast<int16_t>(std::lround(std::clamp(sample * scale, -32767.0f, 32767.0f))));
    return sound;
}

audio::Sound Signal::toStereoSound(const Signal& right, float peakLevel) const
{
    audio::Sound sound;
    sound.sampleRate = rate;
    sound.channels = 2;
    // One scale for both ears keeps their balance: with peaks of 0.5 and 0.25, the right stays
    // half as loud.
    const float most = std::max(peak(), right.peak());
    const float scale = most > 0.0f ? peakLevel * 32767.0f / most : 0.0f;
    // The longer ear's surplus is dropped, though it still counts towards the peak. Samples are
    // interleaved, left before right.
    const size_t frames = std::min(size(), right.size());
    sound.samples.reserve(2 * frames);
    for (size_t i = 0; i < frames; ++i)
        for (const float sample : {samples[i], right.samples[i]})
            sound.samples.push_back(static_cast<int16_t>(std::lround(std::clamp(sample * scale, -32767.0f, 32767.0f))));
    return sound;
}
