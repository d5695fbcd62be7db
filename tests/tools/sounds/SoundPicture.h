// A sound drawn for the eye: its waveform over its length above its power spectrum in decibels.
#pragma once

#include "audio/Sound.h"
#include "picture/Picture.h"

// The waveform's band is full scale top to bottom, with red lines at the clipping level; the spectrum runs from 0 Hz
// to the Nyquist frequency, from -100 dB at the bottom to 0 dB at the top, grey lines every kHz and every 20 dB.
Picture drawSound(const audio::Sound& sound, int width = 800, int waveHeight = 200, int spectrumHeight = 200);
