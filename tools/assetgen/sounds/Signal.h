// A mono signal in floats at the sounds' one sample rate: what the sound painters mix before it becomes 16 bits.
#pragma once

#include "audio/Sound.h"

#include <cstddef>
#include <functional>
#include <vector>

struct Signal {
    static constexpr int rate = 22050;

    std::vector<float> samples;

    // Silence of this length, in whole samples.
    explicit Signal(float seconds);

    size_t size() const { return samples.size(); }
    // The time of sample i in seconds.
    static float time(size_t i) { return static_cast<float>(i) / rate; }
    static size_t sampleAt(float seconds);

    // Adds other, scaled, from offset on; a loop takes what runs past its end at its start, a one-shot drops it.
    void mix(const Signal& other, size_t offset, float gain = 1.0f, bool wrap = false);
    // Runs every sample through step in order. A loop is run round until the filter's start-up has died away, so
    // that its last sample leads into its first as any other two do.
    void filter(const std::function<float(float)>& step, bool loop = false);
    // Multiplies by a gain that is a function of the time.
    void shape(const std::function<float(float seconds)>& gain);

    float peak() const;
    // The root mean square of count samples from first on.
    float rms(size_t first, size_t count) const;

    // Scaled so that its peak lies at peakLevel of full scale, rounded to 16 bits.
    audio::Sound toSound(float peakLevel) const;
    // This signal as the left ear and right as the right, scaled together by their common peak.
    audio::Sound toStereoSound(const Signal& right, float peakLevel) const;
};
