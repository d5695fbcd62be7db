// The fast Fourier transform that the sound tests' spectra and the spectrogram of a track are taken with.
#pragma once

#include <complex>
#include <vector>

// In place, radix 2; the size is a power of two.
void fourierTransform(std::vector<std::complex<double>>& values);
