// The raw material of the generated sounds: seeded noise, oscillators and envelopes.
#pragma once

#include "base/SeededRandom.h"
#include "sounds/BiquadFilter.h"
#include "sounds/Signal.h"

#include <functional>

// White noise in -1..1.
Signal whiteNoise(float seconds, SeededRandom& random);
// White noise through a filter; for a loop, filtered round so that it joins itself.
Signal filteredNoise(float seconds, BiquadFilter filter, SeededRandom& random, bool loop = false);
// White noise through a band pass whose centre follows centreHz(t), for swishes and rushes of air.
Signal sweptBandNoise(float seconds, const std::function<float(float seconds)>& centreHz, float q,
                      SeededRandom& random);
// A sine whose frequency follows hz(t), its phase carried on so that a sweep stays smooth.
Signal sweptSine(float seconds, const std::function<float(float seconds)>& hz);
// A sine with a whole number of cycles in a loop of the given length, so that it joins itself.
Signal loopSine(float seconds, int cycles);
// Slow noise in about -1..1 for a loop: white noise smoothed below maxHz, normalised to its peak.
Signal slowLoopNoise(float seconds, float maxHz, SeededRandom& random);

// Rises linearly over attack seconds, then falls exponentially with the decay time constant; 0 before 0.
float attackDecay(float t, float attack, float decay);
// Falls to 0 over the last edge seconds of a one-shot, so that it stops without a click; the painters' envelopes all
// start at 0, so nothing needs fading in.
std::function<float(float)> fadeOut(float length, float edge);
