// Footsteps on stone, the turn on the spot and the bump against a wall: a low thud under a dull grit of noise.
#include "sounds/SoundPainters.h"
#include "sounds/Synthesis.h"

#include <cmath>

namespace {

// A sole meeting stone: a short sine whose pitch falls from a knock to its body, as a heavy thing's does.
Signal thud(float seconds, float hz, float decay)
{
    Signal signal = sweptSine(seconds, [hz](float t) { return hz * (1.0f + 1.5f * std::exp(-t / 0.008f)); });
    signal.shape([decay](float t) { return attackDecay(t, 0.0015f, decay); });
    return signal;
}

// Grit under the sole: noise in a band around centreHz, its top cut so that the sound stays dull.
Signal grit(float seconds, float centreHz, float decay, SeededRandom& random)
{
    Signal signal = filteredNoise(seconds, BiquadFilter::bandPass(centreHz, 0.8f), random);
    signal.filter(BiquadFilter::lowPass(1800.0f));
    signal.shape([decay](float t) { return attackDecay(t, 0.001f, decay); });
    return signal;
}

} // namespace

Signal paintFootstep(uint64_t seed)
{
    SeededRandom random(seed);
    const float length = 0.22f;
    Signal step(length);
    // Heel, then toe, later and lighter; one draw a statement, so that no compiler's order of arguments changes them.
    const float heelHz = random.uniform(90.0f, 130.0f);
    const float toeAt = random.uniform(0.045f, 0.075f);
    const float heelDecay = random.uniform(0.025f, 0.04f);
    const float heelGritHz = random.uniform(650.0f, 1100.0f);
    const float heelGritDecay = random.uniform(0.025f, 0.045f);
    const float toeHz = heelHz * random.uniform(1.1f, 1.4f);
    const float toeGritHz = random.uniform(900.0f, 1400.0f);
    const float toeGritGain = random.uniform(0.3f, 0.45f);
    const float scuffHz = random.uniform(1800.0f, 2400.0f);
    step.mix(thud(0.15f, heelHz, heelDecay), Signal::sampleAt(0.004f), 0.7f);
    step.mix(grit(0.15f, heelGritHz, heelGritDecay, random), Signal::sampleAt(0.004f), 0.6f);
    step.mix(thud(0.12f, toeHz, 0.025f), Signal::sampleAt(toeAt), 0.3f);
    step.mix(grit(0.12f, toeGritHz, 0.03f, random), Signal::sampleAt(toeAt), toeGritGain);
    // A faint scuff as the foot leaves the stone.
    Signal scuff = filteredNoise(0.12f, BiquadFilter::bandPass(scuffHz, 1.0f), random);
    scuff.shape([](float t) { return attackDecay(t, 0.02f, 0.04f); });
    step.mix(scuff, Signal::sampleAt(toeAt), 0.08f);
    step.filter(BiquadFilter::lowPass(2500.0f));
    step.shape(fadeOut(length, 0.02f));
    return step;
}

Signal paintTurn(uint64_t seed)
{
    SeededRandom random(seed);
    const float length = 0.36f;
    // Cloth and a sole twisting on grit: a band of noise that sweeps up and back down as the body turns.
    Signal swish = sweptBandNoise(
        length, [length](float t) { return 500.0f + 900.0f * std::sin(3.14159265f * t / length); }, 1.2f, random);
    swish.shape([length](float t) {
        const float bell = std::sin(3.14159265f * std::clamp(t / (length - 0.02f), 0.0f, 1.0f));
        return bell * bell;
    });
    Signal scrape = filteredNoise(length, BiquadFilter::bandPass(2600.0f, 2.0f), random);
    scrape.shape([](float t) { return attackDecay(t - 0.08f, 0.03f, 0.05f); });
    swish.mix(scrape, 0, 0.25f);
    swish.mix(thud(0.1f, 100.0f, 0.02f), Signal::sampleAt(0.2f), 0.15f);
    // Cloth is soft: the band's upper skirt would hiss.
    swish.filter(BiquadFilter::lowPass(2500.0f));
    swish.shape(fadeOut(length, 0.01f));
    return swish;
}

Signal paintBump(uint64_t seed)
{
    SeededRandom random(seed);
    const float length = 0.3f;
    Signal bump(length);
    // A body against a wall: a deep thud and a muffled blow, with a little dust falling after.
    bump.mix(thud(0.25f, 55.0f, 0.06f), 0, 0.9f);
    Signal blow = filteredNoise(0.2f, BiquadFilter::lowPass(260.0f), random);
    blow.filter(BiquadFilter::lowPass(260.0f));
    blow.shape([](float t) { return attackDecay(t, 0.002f, 0.045f); });
    bump.mix(blow, 0, 2.5f);
    bump.mix(grit(0.05f, 1200.0f, 0.012f, random), 0, 0.25f);
    for (int grain = 0; grain < 6; ++grain) {
        const float hz = random.uniform(1500.0f, 3000.0f);
        const float at = random.uniform(0.04f, 0.2f);
        const float gain = random.uniform(0.03f, 0.08f);
        bump.mix(grit(0.03f, hz, 0.004f, random), Signal::sampleAt(at), gain);
    }
    bump.filter(BiquadFilter::lowPass(3000.0f));
    bump.shape(fadeOut(length, 0.015f));
    return bump;
}
