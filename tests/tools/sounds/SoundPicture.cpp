// Drawing a sound's waveform and spectrum into a picture.
#include "SoundPicture.h"

#include "SoundAnalysis.h"

#include <algorithm>
#include <cmath>

namespace {

// The picture is built in layers, later ones painting over earlier: background, guide lines, then
// one waveform column and one spectrum bar for each x. Both plots squeeze many values into a
// column by keeping extremes, so a single loud sample or narrow peak still shows. Rows count
// downwards, so louder means a smaller y, and columns are cut to the picture's height here.
void fillColumn(Picture& picture, int x, int top, int bottom, float r, float g, float b)
{
    for (int y = std::max(top, 0); y <= std::min(bottom, picture.height - 1); ++y)
        picture.set(x, y, r, g, b);
}

void rowLine(Picture& picture, int y, float r, float g, float b)
{
    for (int x = 0; x < picture.width; ++x)
        picture.set(x, y, r, g, b);
}

} // namespace

Picture drawSound(const audio::Sound& sound, int width, int waveHeight, int spectrumHeight)
{
    Picture picture(width, waveHeight + spectrumHeight);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < width; ++x)
            picture.set(x, y, 0.08f, 0.08f, 0.1f);
    const int middle = waveHeight / 2;
    rowLine(picture, middle, 0.3f, 0.3f, 0.35f);
    rowLine(picture, 1, 0.8f, 0.1f, 0.1f);
    rowLine(picture, waveHeight - 2, 0.8f, 0.1f, 0.1f);
    const size_t frames = sound.samples.size();
    for (int x = 0; x < width && frames > 0; ++x) {
        const size_t first = frames * static_cast<size_t>(x) / static_cast<size_t>(width);
        // At least one sample per column, so a sound shorter than the width repeats samples
        // instead of leaving gaps.
        const size_t last = std::max(first + 1, frames * static_cast<size_t>(x + 1) / static_cast<size_t>(width));
        int low = 32767;
        int high = -32768;
        for (size_t i = first; i < last && i < frames; ++i) {
            low = std::min<int>(low, sound.samples[i]);
            high = std::max<int>(high, sound.samples[i]);
        }
        // With a waveHeight of 200, middle is 100: sample -32768 lands on row 198, the lower red
        // line, and 32767 on row 3.
        const auto row = [&](int sample) { return middle - sample * (middle - 2) / 32768; };
        fillColumn(picture, x, row(high), row(low), 0.4f, 0.85f, 0.5f);
    }
    const std::vector<double> power = powerSpectrum(sound);
    const int top = waveHeight;
    rowLine(picture, top, 0.5f, 0.5f, 0.5f);
    for (int decibels = -20; decibels > -100; decibels -= 20)
        rowLine(picture, top + (-decibels) * (spectrumHeight - 1) / 100, 0.22f, 0.22f, 0.25f);
    const double nyquist = sound.sampleRate / 2.0;
    // Starts below the 0 dB line to keep it whole. At 44100 Hz the 1 kHz line falls in column 36
    // of 800.
    for (int hz = 1000; hz < nyquist; hz += 1000)
        fillColumn(picture, static_cast<int>(hz / nyquist * width), top + 1, picture.height - 1, 0.22f, 0.22f, 0.25f);
    for (int x = 0; x < width && !power.empty(); ++x) {
        const size_t first = power.size() * static_cast<size_t>(x) / static_cast<size_t>(width);
        const size_t last = std::max(first + 1, power.size() * static_cast<size_t>(x + 1) / static_cast<size_t>(width));
        // The strongest bin stands for the column; an average would flatten narrow peaks.
        double most = 0.0;
        for (size_t k = first; k < last && k < power.size(); ++k)
            most = std::max(most, power[k]);
        // The floor of 1e-12 keeps log10 away from 0. The factor is 10 because these are powers:
        // 0.01 gives -20 dB, which lands on the grid line of that level.
        const double decibels = std::clamp(10.0 * std::log10(std::max(most, 1e-12)), -100.0, 0.0);
        const int y = top + static_cast<int>(-decibels * (spectrumHeight - 1) / 100.0);
        fillColumn(picture, x, y, picture.height - 1, 0.45f, 0.6f, 0.95f);
    }
    return picture;
}
