// Second-order low, high and band passes from the bilinear transform of the analogue prototypes.
#include "sounds/BiquadFilter.h"

#include "sounds/Signal.h"

#include <algorithm>
#include <cmath>

namespace {

const float pi = 3.14159265358979f;

// The angle of a frequency at the signal rate, kept below the Nyquist limit.
float omega(float hz)
{
    // The cap is 0.45 * 22050 = 9922.5 Hz. Below half the rate the sine of the angle stays
    // positive, and with it alpha, which keeps the filters stable for a positive q.
    return 2.0f * pi * std::min(hz, 0.45f * Signal::rate) / Signal::rate;
}

} // namespace

BiquadFilter::BiquadFilter(float b0_, float b1_, float b2_, float a1_, float a2_)
    : b0(b0_), b1(b1_), b2(b2_), a1(a1_), a2(a2_)
{
}

// All coefficients are divided by a0, so the running filter needs no division. The gain is 1 at 0
// Hz and 0 at half the rate.
BiquadFilter BiquadFilter::lowPass(float cutoffHz, float q)
{
    const float w = omega(cutoffHz);
    const float alpha = std::sin(w) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    const float c = std::cos(w);
    return BiquadFilter((1.0f - c) / 2.0f / a0, (1.0f - c) / a0, (1.0f - c) / 2.0f / a0, -2.0f * c / a0,
                        (1.0f - alpha) / a0);
}

// Shares its feedback terms with the low pass; the changed signs in the feed-forward terms put the
// zero gain at 0 Hz instead.
BiquadFilter BiquadFilter::highPass(float cutoffHz, float q)
{
    const float w = omega(cutoffHz);
    const float alpha = std::sin(w) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    const float c = std::cos(w);
    return BiquadFilter((1.0f + c) / 2.0f / a0, -(1.0f + c) / a0, (1.0f + c) / 2.0f / a0, -2.0f * c / a0,
                        (1.0f - alpha) / a0);
}

BiquadFilter BiquadFilter::bandPass(float centreHz, float q)
{
    // The zeros are placeholders that the retuning overwrites, so the band pass formula exists
    // only once.
    BiquadFilter filter(0, 0, 0, 0, 0);
    filter.retuneBandPass(centreHz, q);
    return filter;
}

void BiquadFilter::retuneBandPass(float centreHz, float q)
{
    const float w = omega(centreHz);
    const float alpha = std::sin(w) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    b0 = alpha / a0;
    b1 = 0.0f;
    b2 = -alpha / a0;
    a1 = -2.0f * std::cos(w) / a0;
    a2 = (1.0f - alpha) / a0;
}

float BiquadFilter::operator()(float in)
{
    const float out = b0 * in + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older value must be moved before the newer one is overwritten.
    x2 = x1;
    x1 = in;
    y2 = y1;
    y1 = out;
    return out;
}
