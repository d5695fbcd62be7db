// The torch's flame, the fireball's roar and the dungeon's air: noise filtered round the loop; and the crackles and
// drips that the scene scatters over them.
#include "sounds/SoundPainters.h"
#include "sounds/Synthesis.h"

#include <cmath>

namespace {

// Multiplies a loop by 1 + depth times slow noise, so that its level breathes without a step at the join.
void breathe(Signal& signal, float depth, float maxHz, SeededRandom& random)
{
    const Signal slow = slowLoopNoise(signal.size() / static_cast<float>(Signal::rate), maxHz, random);
    for (size_t i = 0; i < signal.size(); ++i)
        signal.samples[i] *= 1.0f + depth * slow.samples[i];
}

} // namespace

Signal paintTorchLoop(uint64_t seed)
{
    SeededRandom random(seed);
    const float length = 4.0f;
    // The flame itself: a low flutter and a faint hiss, both wavering; its crackles come at run time.
    Signal torch = filteredNoise(length, BiquadFilter::lowPass(220.0f), random, true);
    breathe(torch, 0.4f, 4.0f, random);
    torch.shape([](float) { return 0.5f; });
    Signal hiss = filteredNoise(length, BiquadFilter::bandPass(1600.0f, 0.6f), random, true);
    breathe(hiss, 0.5f, 3.0f, random);
    torch.mix(hiss, 0, 0.08f);
    torch.filter(BiquadFilter::highPass(40.0f), true);
    return torch;
}

Signal paintCrackle(uint64_t seed)
{
    SeededRandom random(seed);
    const float length = 0.06f;
    Signal crackle(length);
    // Sap and resin bursting: a few milliseconds of bright noise, now and then a softer pop from deeper in the wood.
    const int bursts = random.range(1, 3);
    for (int b = 0; b < bursts; ++b) {
        const float decay = random.uniform(0.0006f, 0.003f);
        const float cutoffHz = random.uniform(1200.0f, 2600.0f);
        const float at = random.uniform(0.0f, 0.02f);
        const float gain = random.uniform(0.4f, 1.0f);
        Signal crack = filteredNoise(decay * 8.0f, BiquadFilter::highPass(cutoffHz), random);
        crack.shape([decay](float t) { return attackDecay(t, 0.0002f, decay); });
        crackle.mix(crack, Signal::sampleAt(at), gain);
    }
    const float popHz = random.uniform(500.0f, 900.0f);
    Signal pop = filteredNoise(0.04f, BiquadFilter::bandPass(popHz, 1.5f), random);
    pop.shape([](float t) { return attackDecay(t, 0.0005f, 0.006f); });
    crackle.mix(pop, 0, random.uniform(0.3f, 1.2f));
    crackle.shape(fadeOut(length, 0.01f));
    return crackle;
}

Signal paintFireballLoop(uint64_t seed)
{
    SeededRandom random(seed);
    const float length = 2.0f;
    // A deep roar with a rumble under it and a rush of air on top, pulsing twice a second as the ball turns.
    Signal roar = filteredNoise(length, BiquadFilter::lowPass(320.0f, 0.8f), random, true);
    roar.mix(filteredNoise(length, BiquadFilter::bandPass(110.0f, 2.0f), random, true), 0, 1.2f);
    roar.mix(filteredNoise(length, BiquadFilter::bandPass(900.0f, 0.7f), random, true), 0, 0.12f);
    breathe(roar, 0.3f, 3.0f, random);
    const Signal pulse = loopSine(length, 4);
    for (size_t i = 0; i < roar.size(); ++i)
        roar.samples[i] *= 1.0f + 0.2f * pulse.samples[i];
    // A roar has no hiss: the rush's upper skirt is cut.
    roar.filter(BiquadFilter::lowPass(1800.0f), true);
    roar.filter(BiquadFilter::highPass(30.0f), true);
    return roar;
}

Signal paintAmbienceLoop(uint64_t seed)
{
    SeededRandom random(seed);
    const float length = 8.0f;
    // Air moving through the passages: a soft low wash and a breath of hiss, both slowly swelling; each ear is
    // painted from a seed of its own, and the drips fall at run time.
    Signal air = filteredNoise(length, BiquadFilter::lowPass(350.0f), random, true);
    breathe(air, 0.5f, 0.7f, random);
    Signal breath = filteredNoise(length, BiquadFilter::bandPass(2400.0f, 0.8f), random, true);
    breathe(breath, 0.6f, 0.5f, random);
    air.mix(breath, 0, 0.05f);
    air.filter(BiquadFilter::highPass(30.0f), true);
    return air;
}

Signal paintDrip(uint64_t seed)
{
    SeededRandom random(seed);
    const float length = 0.35f;
    Signal drip(length);
    // A rising plink, and its two echoes off the walls.
    const float startHz = random.uniform(700.0f, 1100.0f);
    Signal plink = sweptSine(0.12f, [startHz](float t) { return startHz * std::exp(std::fmin(t, 0.03f) / 0.04f); });
    plink.shape([](float t) { return attackDecay(t, 0.0008f, 0.03f); });
    const float echo = random.uniform(0.09f, 0.13f);
    drip.mix(plink, 0, 1.0f);
    drip.mix(plink, Signal::sampleAt(echo), 0.25f);
    drip.mix(plink, Signal::sampleAt(2.0f * echo + 0.01f), 0.1f);
    drip.shape(fadeOut(length, 0.02f));
    return drip;
}
