// A stereo track drawn for a reader: each ear's loudness over time in a band of its own, with a tick every second.
#pragma once

#include "audio/Sound.h"
#include "picture/Picture.h"

class WaveformPicture {
public:
    // The left ear above the right; each column spans the lowest to the highest sample of its stretch of the track.
    static Picture draw(const audio::Sound& track, int width, int bandHeight);
};
