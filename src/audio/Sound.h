// A sound in memory: interleaved signed 16-bit samples at one rate, as the mixer plays them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace audio {

struct Sound {
    int sampleRate = 0;
    int channels = 0;
    // Frame after frame, each frame one sample per channel.
    std::vector<int16_t> samples;

    // Whole frames only: a trailing part of a frame is not counted.
    size_t frameCount() const;
    double seconds() const;
};

} // namespace audio
