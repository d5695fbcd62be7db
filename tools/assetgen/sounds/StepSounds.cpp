// Footsteps on stone, the turn on the spot and the bump against a wall: the click and grit of a hard sole, the thud
// of a body, and the short ring of the stone round them.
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

// The stone answering a sound at once: a few milliseconds of bright noise dying away in a short tail.
Signal stoneTail(float seconds, float decay, SeededRandom& random)
{
    Signal tail = filteredNoise(seconds, BiquadFilter::bandPass(1800.0f, 0.5f), random);
    tail.shape([decay](float t) { return attackDecay(t, 0.004f, decay); });
    return tail;
}

Signal paintFootstep(uint64_t seed)
{
    SeededRandom random(seed);
    const float length = 0.24f;
    Signal step(length);
    // Heel, then toe, later and lighter; one draw a statement, so that no compiler's order of arguments changes them.
    const float clickHz = random.uniform(2600.0f, 4800.0f);
    const float clickDecay = random.uniform(0.0015f, 0.003f);
    const float heelHz = random.uniform(150.0f, 230.0f);
    const float gritHz = random.uniform(1400.0f, 2600.0f);
    const float gritDecay = random.uniform(0.012f, 0.025f);
    const float toeAt = random.uniform(0.04f, 0.08f);
    const float toeGain = random.uniform(0.35f, 0.6f);
    const float tailDecay = random.uniform(0.03f, 0.05f);
    // The heel's hard edge meeting stone: a click of bright noise a few milliseconds long.
    Signal click = filteredNoise(0.03f, BiquadFilter::bandPass(clickHz, 1.2f), random);
    click.shape([clickDecay](float t) { return attackDecay(t, 0.0003f, clickDecay); });
    step.mix(click, Signal::sampleAt(0.003f), 1.0f);
    step.mix(thud(0.08f, heelHz, 0.018f), Signal::sampleAt(0.003f), 0.35f);
    step.mix(grit(0.1f, gritHz, gritDecay, random), Signal::sampleAt(0.004f), 0.5f);
    Signal toe = filteredNoise(0.03f, BiquadFilter::bandPass(clickHz * 0.8f, 1.2f), random);
    toe.shape([clickDecay](float t) { return attackDecay(t, 0.0005f, clickDecay * 1.5f); });
    step.mix(toe, Signal::sampleAt(toeAt), toeGain);
    step.mix(grit(0.08f, gritHz * 1.2f, gritDecay, random), Signal::sampleAt(toeAt), 0.3f * toeGain);
    step.mix(stoneTail(0.2f, tailDecay, random), Signal::sampleAt(0.006f), 0.12f);
    // Little below the thud: small speakers cannot play it, and on stone it is not what one hears.
    step.filter(BiquadFilter::highPass(110.0f));
    step.filter(BiquadFilter::lowPass(7000.0f));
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
    // A body against a wall: a thud with the knock of a shoulder in it, a muffled blow, a little dust falling after;
    // pitched where a small speaker still plays it.
    bump.mix(thud(0.25f, 95.0f, 0.05f), 0, 0.7f);
    bump.mix(thud(0.15f, 240.0f, 0.03f), 0, 0.5f);
    Signal blow = filteredNoise(0.2f, BiquadFilter::bandPass(500.0f, 0.8f), random);
    blow.shape([](float t) { return attackDecay(t, 0.002f, 0.035f); });
    bump.mix(blow, 0, 1.2f);
    bump.mix(grit(0.05f, 1500.0f, 0.012f, random), 0, 0.3f);
    for (int grain = 0; grain < 6; ++grain) {
        const float hz = random.uniform(1500.0f, 3000.0f);
        const float at = random.uniform(0.04f, 0.2f);
        const float gain = random.uniform(0.03f, 0.08f);
        bump.mix(grit(0.03f, hz, 0.004f, random), Signal::sampleAt(at), gain);
    }
    bump.mix(stoneTail(0.2f, 0.05f, random), Signal::sampleAt(0.005f), 0.08f);
    bump.filter(BiquadFilter::highPass(70.0f));
    bump.filter(BiquadFilter::lowPass(4000.0f));
    bump.shape(fadeOut(length, 0.015f));
    return bump;
}
