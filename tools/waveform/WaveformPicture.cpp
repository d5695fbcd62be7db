// Drawing a track's two ears, column by column.
#include "WaveformPicture.h"

#include <algorithm>

// Paints a dark ground, then the second lines, then the two ears, so the wave covers the lines
// where they cross. The columns share the track's frames evenly, and each ear has a band of
// bandHeight rows. An empty track returns the bare ground, which also keeps the division by frames
// below from meeting zero.
Picture WaveformPicture::draw(const audio::Sound& track, int width, int bandHeight)
{
    Picture picture(width, 2 * bandHeight);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < width; ++x)
            picture.set(x, y, 0.07f, 0.06f, 0.06f);
    const size_t frames = track.frameCount();
    const size_t channels = static_cast<size_t>(std::max(track.channels, 1));
    if (frames == 0)
        return picture;
    // A faint line at every whole second, so that a sound can be found in the film by its time.
    for (size_t second = 1; second * static_cast<size_t>(track.sampleRate) < frames; ++second) {
        const int x = static_cast<int>(second * static_cast<size_t>(track.sampleRate) * static_cast<size_t>(width) / frames);
        for (int y = 0; y < picture.height; ++y)
            picture.set(x, y, 0.2f, 0.18f, 0.16f);
    }
    for (size_t ear = 0; ear < 2; ++ear) {
        // A mono track has only channel 0, so both bands show it.
        const size_t sampleChannel = std::min(ear, channels - 1);
        const int middle = static_cast<int>(ear) * bandHeight + bandHeight / 2;
        for (int x = 0; x < width; ++x) {
            const size_t first = frames * static_cast<size_t>(x) / static_cast<size_t>(width);
            // With more columns than frames a stretch could be empty, so it takes at least one
            // frame: 3 frames over 12 columns give column 1 the range 0 to 1.
            const size_t last = std::max(first + 1, frames * static_cast<size_t>(x + 1) / static_cast<size_t>(width));
            int low = 0;
            int high = 0;
            for (size_t i = first; i < last; ++i) {
                const int sample = track.samples[i * channels + sampleChannel];
                low = std::min(low, sample);
                high = std::max(high, sample);
            }
            // With bandHeight 120 the left ear's middle is row 60 and the scale 59: sample 32767
            // reaches row 2 and -32768 row 119, inside the band.
            const int top = middle - high * (bandHeight / 2 - 1) / 32768;
            const int bottom = middle - low * (bandHeight / 2 - 1) / 32768;
            for (int y = top; y <= bottom; ++y)
                picture.set(x, y, ear == 0 ? 0.95f : 1.0f, ear == 0 ? 0.62f : 0.8f, ear == 0 ? 0.25f : 0.45f);
        }
    }
    return picture;
}
