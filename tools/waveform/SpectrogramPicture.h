// A track's spectrum over time drawn for a reader: time across, frequency up, loudness as brightness.
#pragma once

#include "audio/Sound.h"
#include "picture/Picture.h"

class SpectrogramPicture {
public:
    // Both ears together, each column the windowed spectrum of its stretch, from 0 Hz at the bottom to half the
    // rate at the top on a scale of 80 dB; a faint line every second and every 2 kHz.
    static Picture draw(const audio::Sound& track, int width, int height);
};
