// The spectrogram: a Hann-windowed transform of 512 samples for each column, its power in decibels as a colour.
#include "SpectrogramPicture.h"

#include "FourierTransform.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace {

// Turns a track into a picture one column at a time. Each column mixes the channels of 512 frames
// around its moment, weights them with the Hann curve, transforms them in place and maps the power
// of each row's frequency bin through shade. The grid lines are drawn last, since the columns set
// every pixel and would cover them.
const size_t windowSize = 512;
const double pi = 3.14159265358979323846;

// Dark blue through the torch's orange to white, as the level rises from nothing to full.
void shade(float level, float& r, float& g, float& b)
{
    // Level 0 gives (0, 0, 0.25), 0.5 gives (0.9, 0.35, 0) and 1 gives white. The two blue terms
    // never overlap: the first is gone at 0.5, the second starts at 0.6.
    const float t = std::clamp(level, 0.0f, 1.0f);
    r = std::min(1.0f, 1.8f * t);
    g = std::clamp(1.6f * t - 0.45f, 0.0f, 1.0f);
    b = std::clamp(0.25f - 0.5f * t, 0.0f, 1.0f) + std::clamp(2.5f * t - 1.5f, 0.0f, 1.0f);
}

} // namespace

Picture SpectrogramPicture::draw(const audio::Sound& track, int width, int height)
{
    Picture picture(width, height);
    const size_t frames = track.frameCount();
    const size_t channels = static_cast<size_t>(std::max(track.channels, 1));
    std::vector<std::complex<double>> window(windowSize);
    for (int x = 0; x < width; ++x) {
        const size_t centre = frames * static_cast<size_t>(x) / static_cast<size_t>(width);
        for (size_t i = 0; i < windowSize; ++i) {
            const size_t at = centre + i;
            double sample = 0.0;
            // The window reaches 256 frames back from the centre; positions before the start or
            // past the end of the track stay 0, as silence.
            if (at >= windowSize / 2 && at - windowSize / 2 < frames)
                for (size_t c = 0; c < channels; ++c)
                    sample += track.samples[(at - windowSize / 2) * channels + c] / (32768.0 * channels);
            const double hann = 0.5 - 0.5 * std::cos(2.0 * pi * static_cast<double>(i) / windowSize);
            window[i] = hann * sample;
        }
        fourierTransform(window);
        for (int y = 0; y < height; ++y) {
            // The bottom row is bin 0 and the rows stay below bin 256, as the upper half of a real
            // signal's transform only mirrors the lower.
            const size_t bin = static_cast<size_t>(height - 1 - y) * (windowSize / 2) / static_cast<size_t>(height);
            // A full-scale sine in one bin reads 0 dB.
            const double power = std::norm(window[bin]) * 16.0 / (windowSize * windowSize);
            // The floor keeps silence out of log10(0): it reads -120 dB, which shade clamps to its
            // darkest colour.
            const double decibels = 10.0 * std::log10(std::max(power, 1e-12));
            float r, g, b;
            shade(static_cast<float>((decibels + 80.0) / 80.0), r, g, b);
            picture.set(x, y, r, g, b);
        }
    }
    const double nyquist = track.sampleRate / 2.0;
    for (double hz = 2000.0; track.sampleRate > 0 && hz < nyquist; hz += 2000.0) {
        // As hz stays below nyquist, y stays inside the picture: 2000 Hz of 22050 at height 240
        // gives row 239 - 21 = 218.
        const int y = height - 1 - static_cast<int>(hz / nyquist * height);
        for (int x = 0; x < width; x += 4)
            picture.set(x, y, 0.35f, 0.35f, 0.4f);
    }
    for (size_t second = 1; track.sampleRate > 0 && second * static_cast<size_t>(track.sampleRate) < frames; ++second) {
        const int x = static_cast<int>(second * static_cast<size_t>(track.sampleRate) * static_cast<size_t>(width) / frames);
        for (int y = 0; y < height; y += 4)
            picture.set(x, y, 0.35f, 0.35f, 0.4f);
    }
    return picture;
}
