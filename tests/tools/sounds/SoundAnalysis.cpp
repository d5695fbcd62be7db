// Levels, steps and a windowed FFT power spectrum of 16-bit sounds.
#include "SoundAnalysis.h"

#include "FourierTransform.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>

namespace {

const double pi = 3.14159265358979323846;

} // namespace

// A range running past the end is cut there, so a caller may pass the whole length as count with a
// later first; an empty range gives 0.
double rmsLevel(const audio::Sound& sound, size_t first, size_t count)
{
    const size_t last = std::min(sound.samples.size(), first + count);
    double sum = 0.0;
    for (size_t i = first; i < last; ++i)
        sum += static_cast<double>(sound.samples[i]) * sound.samples[i];
    return last > first ? std::sqrt(sum / static_cast<double>(last - first)) / 32768.0 : 0.0;
}

double peakLevel(const audio::Sound& sound)
{
    int most = 0;
    // Widened to int before the absolute value, so that -32768 counts as 32768, which gives
    // exactly 1.
    for (int16_t sample : sound.samples)
        most = std::max(most, std::abs(static_cast<int>(sample)));
    return most / 32768.0;
}

int largestStepNearJoin(const audio::Sound& sound, size_t reach)
{
    const size_t n = sound.samples.size();
    int most = 0;
    // With reach 220 this compares 219 neighbouring pairs at each end; i < n keeps n - i - 1 from
    // wrapping below zero.
    for (size_t i = 1; i < n && i < reach; ++i) {
        most = std::max(most, std::abs(sound.samples[i] - sound.samples[i - 1]));
        most = std::max(most, std::abs(sound.samples[n - i] - sound.samples[n - i - 1]));
    }
    return most;
}

int joinStep(const audio::Sound& sound)
{
    return sound.samples.empty() ? 0 : std::abs(sound.samples.front() - sound.samples.back());
}

std::vector<double> powerSpectrum(const audio::Sound& sound, size_t windowSize)
{
    // The upper half of a real signal's transform mirrors the lower, so only the lower bins are
    // kept.
    std::vector<double> power(windowSize / 2, 0.0);
    std::vector<std::complex<double>> window(windowSize);
    const size_t hop = windowSize / 2;
    size_t windows = 0;
    // Windows overlap by half, and a tail too short for one is left out: 1000 samples at size 512
    // give windows at 0 and 256, and the last 232 go unmeasured.
    for (size_t start = 0; start + windowSize <= sound.samples.size(); start += hop, ++windows) {
        for (size_t i = 0; i < windowSize; ++i) {
            const double hann = 0.5 - 0.5 * std::cos(2.0 * pi * static_cast<double>(i) / windowSize);
            window[i] = hann * sound.samples[start + i] / 32768.0;
        }
        // The transform works in place, so the loop above must refill every entry for each window.
        fourierTransform(window);
        for (size_t k = 0; k < power.size(); ++k)
            power[k] += std::norm(window[k]);
    }
    // A Hann window gives a sine of amplitude 1 the magnitude windowSize / 4 in its bin.
    const double fullScale = static_cast<double>(windowSize) * static_cast<double>(windowSize) / 16.0;
    // A sound shorter than one window has windows at 0; dividing by 1 instead keeps its spectrum
    // at zero, not NaN.
    for (double& p : power)
        p /= fullScale * static_cast<double>(std::max<size_t>(windows, 1));
    return power;
}

double binHz(const audio::Sound& sound, size_t windowSize)
{
    return static_cast<double>(sound.sampleRate) / static_cast<double>(windowSize);
}

double spectralCentroidHz(const audio::Sound& sound)
{
    const std::vector<double> power = powerSpectrum(sound);
    double weighted = 0.0;
    double total = 0.0;
    for (size_t k = 0; k < power.size(); ++k) {
        weighted += power[k] * static_cast<double>(k) * binHz(sound);
        total += power[k];
    }
    // Silence, or a sound shorter than the default window, has no power to weigh and gives 0.
    return total > 0.0 ? weighted / total : 0.0;
}
