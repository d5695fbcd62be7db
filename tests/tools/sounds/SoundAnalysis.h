// Measures of a sound that an ear would judge: levels, the steps between samples, and the power spectrum.
#pragma once

#include "audio/Sound.h"

#include <cstddef>
#include <vector>

// Full scale is 1.
double rmsLevel(const audio::Sound& sound, size_t first, size_t count);
double peakLevel(const audio::Sound& sound);

// The difference from a loop's last sample back to its first, as it is played round, and the largest difference of
// two neighbouring samples within reach samples of that join on either side, the join itself left out.
int joinStep(const audio::Sound& sound);
int largestStepNearJoin(const audio::Sound& sound, size_t reach);

// The mean power spectrum over windows of windowSize samples (a power of two), bins of rate / windowSize Hz; 1 is
// the power of a full-scale sine at the centre of a bin.
std::vector<double> powerSpectrum(const audio::Sound& sound, size_t windowSize = 2048);
double binHz(const audio::Sound& sound, size_t windowSize = 2048);
// The power-weighted mean frequency of the spectrum.
double spectralCentroidHz(const audio::Sound& sound);
