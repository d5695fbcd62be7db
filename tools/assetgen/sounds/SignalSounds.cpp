// The light spell's cast and end and the message chime: tones, swept or struck, with a little noise for air.
#include "sounds/SoundPainters.h"
#include "sounds/Synthesis.h"

#include <cmath>

namespace {

// A tone of the given partials (ratio to the frequency and level), all following the same sweep and vibrato.
Signal partials(float seconds, const std::function<float(float)>& hz,
                std::initializer_list<std::pair<float, float>> parts)
{
    Signal tone(seconds);
    for (const auto& part : parts) {
        const float ratio = part.first;
        const auto partialHz = [&hz, ratio](float t) { return ratio * hz(t) * (1.0f + 0.004f * std::sin(37.7f * t)); };
        tone.mix(sweptSine(seconds, partialHz), 0, part.second);
    }
    return tone;
}

} // namespace

Signal paintSpellCast(uint64_t seed)
{
    SeededRandom random(seed);
    const float length = 1.0f;
    // A chord that rises an octave as the light gathers, swelling in and dying away.
    Signal cast = partials(length, [](float t) { return 330.0f * std::exp2(std::fmin(t / 0.6f, 1.0f)); },
                           {{1.0f, 0.5f}, {1.5f, 0.3f}, {2.0f, 0.25f}, {3.0f, 0.1f}});
    cast.shape([](float t) {
        const float swell = std::fmin(t / 0.15f, 1.0f);
        return swell * (t < 0.55f ? 1.0f : std::exp(-(t - 0.55f) / 0.15f));
    });
    // A rush of air that sweeps up with it.
    Signal rush = sweptBandNoise(
        length, [](float t) { return 400.0f * std::exp2(3.0f * std::fmin(t / 0.6f, 1.0f)); }, 1.0f, random);
    rush.shape([](float t) { return std::sin(3.14159265f * std::fmin(t / 0.8f, 1.0f)); });
    cast.mix(rush, 0, 0.35f);
    // Sparkles, thicker towards the end, like the glitter it makes.
    for (int s = 0; s < 28; ++s) {
        const float hz = random.uniform(2200.0f, 4800.0f);
        Signal sparkle = sweptSine(0.08f, [hz](float) { return hz; });
        sparkle.shape([](float t) { return attackDecay(t, 0.001f, 0.015f); });
        const float at = 0.1f + 0.75f * std::sqrt(random.uniform(0.0f, 1.0f));
        cast.mix(sparkle, Signal::sampleAt(at), random.uniform(0.04f, 0.12f));
    }
    cast.shape(fadeOut(length, 0.03f));
    return cast;
}

Signal paintSpellEnd(uint64_t seed)
{
    SeededRandom random(seed);
    const float length = 0.7f;
    // The light going out: the tone falls away, with a soft puff as of a flame blown out.
    Signal end = partials(length, [](float t) { return 660.0f * std::exp2(-1.6f * std::fmin(t / 0.5f, 1.0f)); },
                          {{1.0f, 0.5f}, {2.0f, 0.2f}, {3.0f, 0.08f}});
    end.shape([](float t) { return attackDecay(t, 0.01f, 0.18f); });
    Signal puff = filteredNoise(length, BiquadFilter::lowPass(900.0f), random);
    puff.shape([](float t) { return attackDecay(t, 0.006f, 0.07f); });
    end.mix(puff, 0, 0.5f);
    end.shape(fadeOut(length, 0.03f));
    return end;
}

Signal paintChime(uint64_t seed)
{
    SeededRandom random(seed);
    const float length = 1.3f;
    // A small bell struck once: a clear A with its octave and a few bell partials, the higher dying sooner.
    const float hz = 880.0f * random.uniform(0.999f, 1.001f);
    const struct {
        float ratio;
        float level;
        float decay;
    } partialsOfBell[] = {{1.0f, 1.0f, 0.45f}, {2.0f, 0.35f, 0.3f}, {3.0f, 0.12f, 0.18f}, {4.16f, 0.06f, 0.1f}};
    Signal chime(length);
    for (const auto& p : partialsOfBell) {
        Signal partial = sweptSine(length, [hz, p](float) { return hz * p.ratio; });
        const float decay = p.decay;
        partial.shape([decay](float t) { return attackDecay(t, 0.002f, decay); });
        chime.mix(partial, 0, p.level);
    }
    chime.shape(fadeOut(length, 0.05f));
    return chime;
}
