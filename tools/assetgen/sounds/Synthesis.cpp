// Seeded noise, phase-continuous oscillators and envelopes for the sound painters.
#include "sounds/Synthesis.h"

#include <algorithm>
#include <cmath>

namespace {

const float twoPi = 6.28318530717959f;

} // namespace

Signal whiteNoise(float seconds, SeededRandom& random)
{
    Signal signal(seconds);
    for (float& sample : signal.samples)
        sample = random.uniform(-1.0f, 1.0f);
    return signal;
}

Signal filteredNoise(float seconds, BiquadFilter filter, SeededRandom& random, bool loop)
{
    Signal signal = whiteNoise(seconds, random);
    signal.filter(filter, loop);
    return signal;
}

Signal sweptBandNoise(float seconds, const std::function<float(float)>& centreHz, float q, SeededRandom& random)
{
    Signal signal = whiteNoise(seconds, random);
    BiquadFilter band = BiquadFilter::bandPass(centreHz(0.0f), q);
    for (size_t i = 0; i < signal.size(); ++i) {
        band.retuneBandPass(centreHz(Signal::time(i)), q);
        signal.samples[i] = band(signal.samples[i]);
    }
    return signal;
}

Signal sweptSine(float seconds, const std::function<float(float)>& hz)
{
    Signal signal(seconds);
    double phase = 0.0;
    for (size_t i = 0; i < signal.size(); ++i) {
        signal.samples[i] = static_cast<float>(std::sin(phase));
        // Advanced after the sample is written, so the sine starts at 0. Adding up small steps,
        // rather than multiplying hz by the time, keeps the wave from jumping when hz changes.
        phase += twoPi * hz(Signal::time(i)) / Signal::rate;
    }
    return signal;
}

Signal loopSine(float seconds, int cycles)
{
    Signal signal(seconds);
    // Divided by the sample count rather than by seconds, so that the sample after the last would
    // equal the first: 1 cycle in 4 samples gives 0, 1, 0, -1, and then 0 again.
    const double step = twoPi * cycles / static_cast<double>(signal.size());
    for (size_t i = 0; i < signal.size(); ++i)
        signal.samples[i] = static_cast<float>(std::sin(step * static_cast<double>(i)));
    return signal;
}

Signal slowLoopNoise(float seconds, float maxHz, SeededRandom& random)
{
    Signal signal = filteredNoise(seconds, BiquadFilter::lowPass(maxHz), random, true);
    signal.filter(BiquadFilter::lowPass(maxHz), true);
    const float most = signal.peak();
    // Silence has a peak of 0 and must not be divided by it.
    if (most > 0.0f)
        signal.shape([most](float) { return 1.0f / most; });
    return signal;
}

float attackDecay(float t, float attack, float decay)
{
    // Lets a caller delay a sound by passing t less an offset, as paintTurn does with 0.08.
    if (t < 0.0f)
        return 0.0f;
    if (t < attack)
        return t / attack;
    // Meets the rise at 1. An attack of 0.02 and a decay of 0.04 give 0.5 at 0.01 s and about 0.37
    // at 0.06 s.
    return std::exp(-(t - attack) / decay);
}

std::function<float(float)> fadeOut(float length, float edge)
{
    return [length, edge](float t) { return std::clamp((length - t) / edge, 0.0f, 1.0f); };
}
