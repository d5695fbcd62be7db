// The mixer: where a source is heard from, how loud, sample-exact whatever the cut of the calls, and its limits.
#include "audio/Mixer.h"
#include "tools/sounds/SoundAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using audio::Mixer;
using audio::Sound;

namespace {

Sound monoSound(std::vector<int16_t> samples, int rate = Mixer::sampleRate)
{
    Sound sound;
    sound.sampleRate = rate;
    sound.channels = 1;
    sound.samples = std::move(samples);
    return sound;
}

// A constant tone, so a gain reads straight off the output.
Sound constant(int16_t value, size_t frames)
{
    return monoSound(std::vector<int16_t>(frames, value));
}

std::vector<int16_t> mixed(Mixer& mixer, size_t frames)
{
    std::vector<int16_t> out(2 * frames, 12345);
    mixer.mix(out.data(), frames);
    return out;
}

const glm::vec3 eye(0.0f, 1.2f, 0.0f);
const glm::vec3 east(1.0f, 0.0f, 0.0f);

} // namespace

struct PlacedCase {
    const char* name;
    glm::vec3 right;
    glm::vec3 source;
    float left;
    float rightGain;
};

class MixerPlacing : public testing::TestWithParam<PlacedCase> {};

TEST_P(MixerPlacing, PansByTheAngleToTheRightAndFadesByDistance)
{
    const PlacedCase& c = GetParam();
    const Mixer::StereoGain gain = Mixer::placedGain(eye, c.right, c.source);
    EXPECT_NEAR(gain.left, c.left, 1e-5f);
    EXPECT_NEAR(gain.right, c.rightGain, 1e-5f);
}

const float half = std::sqrt(0.5f);
const float pi = 3.14159265f;
// The widest pan, which leaves the far ear its floor of the near ear's gain.
const float widest = 4.0f / pi * std::atan(1.0f / Mixer::farEarFloor) - 1.0f;
float leftOf(float pan, float fade)
{
    return fade * std::cos((pan * widest + 1.0f) * pi / 4.0f);
}
float rightOf(float pan, float fade)
{
    return fade * std::sin((pan * widest + 1.0f) * pi / 4.0f);
}

const PlacedCase placedCases[] = {
    // Twice the full-loudness distance away is half the amplitude; straight to one side the far ear keeps its floor.
    {"FarRight", east, eye + glm::vec3(3.0f, 0.0f, 0.0f), leftOf(1.0f, 0.5f), rightOf(1.0f, 0.5f)},
    {"FarLeft", east, eye + glm::vec3(-3.0f, 0.0f, 0.0f), rightOf(1.0f, 0.5f), leftOf(1.0f, 0.5f)},
    {"AheadInTheMiddle", east, eye + glm::vec3(0.0f, 0.0f, -1.0f), half, half},
    // The same source after a half turn: the ears swap.
    {"TurnedAround", -east, eye + glm::vec3(3.0f, 0.0f, 0.0f), rightOf(1.0f, 0.5f), leftOf(1.0f, 0.5f)},
    {"FadedByDistance", east, eye + glm::vec3(6.0f, 0.0f, 0.0f), leftOf(1.0f, 0.25f), rightOf(1.0f, 0.25f)},
    // Within the near distance the pan drifts to the middle with the offset to the side, at full loudness.
    {"NearRight", east, eye + glm::vec3(0.75f, 0.0f, 0.0f), leftOf(0.5f, 1.0f), rightOf(0.5f, 1.0f)},
    {"NearFrontLeft", east, eye + glm::vec3(-0.3f, 0.0f, -0.4f), leftOf(-0.2f, 1.0f), rightOf(-0.2f, 1.0f)},
    // Height changes the distance but not the side: straight above is the middle.
    {"AboveIsTheMiddle", east, eye + glm::vec3(0.0f, 3.0f, 0.0f), 0.5f * half, 0.5f * half},
    {"OnTheListener", east, eye, half, half},
    // Half way round to the right, far off: the pan is the cosine to the right.
    {"FrontRight", east, eye + glm::vec3(3.0f * half, 0.0f, -3.0f * half), leftOf(half, 0.5f), rightOf(half, 0.5f)},
};

INSTANTIATE_TEST_SUITE_P(Sources, MixerPlacing, testing::ValuesIn(placedCases),
                         [](const testing::TestParamInfo<PlacedCase>& test) { return std::string(test.param.name); });

namespace {

// A sine of whole cycles in the sound's length, so that it loops without a step.
Sound sine(float hz, int16_t amplitude, size_t frames = 22050)
{
    std::vector<int16_t> samples(frames);
    const float cycles = std::round(hz * frames / Mixer::sampleRate);
    for (size_t i = 0; i < frames; ++i)
        samples[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2.0 * 3.14159265358979 * cycles * i / frames)));
    return monoSound(std::move(samples));
}

double earLevel(const std::vector<int16_t>& out, int ear, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(out[2 * i + static_cast<size_t>(ear)]) * out[2 * i + static_cast<size_t>(ear)];
    return std::sqrt(sum / static_cast<double>(to - from));
}

} // namespace

// A source that flies through the listener, straight through or just beside, at a fireball's speed of six units a
// second, placed anew every frame of 60 a second: no ear's gain moves by more than 0.06 between two 10 ms blocks.
TEST(Mixer, ASourcePassingThroughTheListenerCrossesSmoothly)
{
    const Sound held = constant(10000, 22050);
    for (const float beside : {0.0f, 0.3f, 1.0f}) {
        Mixer mixer;
        mixer.setListener(eye, east);
        const int voice = mixer.play(held, true);
        std::vector<int16_t> out;
        for (int n = 0; n < 120; ++n) {
            mixer.place(voice, eye + glm::vec3(-6.0f + 0.1f * n, 0.0f, beside));
            const size_t start = out.size();
            out.resize(start + 2 * 368);
            mixer.mix(out.data() + start, 368);
        }
        const size_t block = Mixer::sampleRate / 100;
        for (int ear = 0; ear < 2; ++ear) {
            double previous = -1.0;
            for (size_t from = 0; from + block <= out.size() / 2; from += block) {
                double sum = 0.0;
                for (size_t i = from; i < from + block; ++i)
                    sum += out[2 * i + static_cast<size_t>(ear)] / 10000.0;
                const double gain = sum / static_cast<double>(block);
                if (previous >= 0.0) {
                    ASSERT_LE(std::fabs(gain - previous), 0.06)
                        << "ear " << ear << ", " << beside << " beside, block at " << from;
                }
                previous = gain;
            }
        }
    }
}

// All round the listener, near and far, the far ear of a low tone never falls below its floor of the near ear; and
// the far ear of a high tone to one side is darker than its low tone.
TEST(Mixer, TheFarEarKeepsItsFloorAndHearsTheHighsShaded)
{
    const Sound low = sine(200.0f, 10000);
    const Sound high = sine(5000.0f, 10000);
    for (const float distance : {0.5f, 2.0f, 6.0f, 15.0f, 40.0f}) {
        for (int degrees = 0; degrees < 360; degrees += 30) {
            const float radians = degrees * 3.14159265f / 180.0f;
            const glm::vec3 source = eye + distance * glm::vec3(std::cos(radians), 0.0f, std::sin(radians));
            double levels[2][2];
            for (const Sound* tone : {&low, &high}) {
                Mixer mixer;
                mixer.setListener(eye, east);
                mixer.place(mixer.play(*tone, true), source);
                const std::vector<int16_t> out = mixed(mixer, 2000);
                for (int ear = 0; ear < 2; ++ear)
                    levels[tone == &high][ear] = earLevel(out, ear, 1000, 2000);
            }
            SCOPED_TRACE(std::to_string(distance) + " away at " + std::to_string(degrees) + " degrees");
            const double far = std::min(levels[0][0], levels[0][1]);
            const double near = std::max(levels[0][0], levels[0][1]);
            EXPECT_GE(far, 0.98 * Mixer::farEarFloor * near);
            if (degrees == 0 && distance >= Mixer::nearPanDistance) {
                EXPECT_LT(levels[1][0] / levels[0][0], 0.6) << "the left ear of a source on the right is not shaded";
                EXPECT_GT(levels[1][1] / levels[0][1], 0.97) << "the near ear is shaded";
            }
        }
    }
}

// White noise behind no wall, one, two and a grille's share of one: each wall makes it quieter and darker (less of
// its power above 2 kHz), a grille a little.
TEST(Mixer, WallsTakeLoudnessAndHighsAway)
{
    std::vector<int16_t> noise(8192);
    uint32_t state = 12345;
    for (int16_t& sample : noise) {
        state = state * 1664525u + 1013904223u;
        sample = static_cast<int16_t>(static_cast<int32_t>(state >> 16) - 32768) / 2;
    }
    const Sound source = monoSound(noise);
    struct Heard {
        double level;
        double highShare;
    };
    auto heard = [&](float walls) {
        Mixer mixer;
        mixer.setListener(eye, east);
        mixer.place(mixer.play(source, true), eye + glm::vec3(0.0f, 0.0f, -6.0f), walls);
        const std::vector<int16_t> out = mixed(mixer, 8192);
        Sound left = monoSound({});
        for (size_t i = 0; i < out.size(); i += 2)
            left.samples.push_back(out[i]);
        const std::vector<double> power = powerSpectrum(left, 512);
        double total = 0.0;
        double high = 0.0;
        for (size_t k = 0; k < power.size(); ++k) {
            total += power[k];
            high += k * binHz(left, 512) > 2000.0 ? power[k] : 0.0;
        }
        return Heard{earLevel(out, 0, 0, 8192), high / total};
    };
    const Heard open = heard(0.0f);
    const Heard grille = heard(0.3f);
    const Heard one = heard(1.0f);
    const Heard two = heard(2.0f);
    EXPECT_GT(open.highShare, 0.7);
    EXPECT_LT(grille.level, open.level);
    EXPECT_GT(grille.level, one.level);
    EXPECT_LT(one.level, 0.6 * open.level);
    EXPECT_LT(one.highShare, 0.5 * open.highShare);
    EXPECT_LT(two.level, 0.7 * one.level);
    EXPECT_LT(two.highShare, one.highShare);
    EXPECT_GT(two.level, 0.0);
}

// An impulse in the room of stone: its tail falls about 25 dB in the first half second, goes on falling and is gone
// after two, its power spread over the band rather than ringing at one frequency; a far source is wetter than a near
// one.
TEST(Mixer, TheRoomsTailDecaysOverASecondWithoutRinging)
{
    const Sound click = monoSound({30000});
    Mixer mixer;
    mixer.reverbLevel = 1.0f;
    mixer.reverbSeconds = 1.0f;
    mixer.play(click, false);
    const std::vector<int16_t> out = mixed(mixer, 3 * Mixer::sampleRate);
    auto energy = [&](double from, double to) {
        const double level = earLevel(out, 0, static_cast<size_t>(from * Mixer::sampleRate),
                                      static_cast<size_t>(to * Mixer::sampleRate));
        return 20.0 * std::log10(std::max(level, 1e-6));
    };
    const double start = energy(0.05, 0.15);
    EXPECT_GT(start, 20.0) << "the room gives nothing back";
    EXPECT_NEAR(energy(0.45, 0.55) - start, -24.0, 8.0);
    EXPECT_LT(energy(0.7, 0.8), energy(0.45, 0.55) - 8.0) << "the tail stops falling";
    EXPECT_LT(energy(2.5, 3.0), 0.0);
    Sound tail = monoSound({});
    for (size_t i = static_cast<size_t>(0.05 * Mixer::sampleRate); i < static_cast<size_t>(0.6 * Mixer::sampleRate); ++i)
        tail.samples.push_back(out[2 * i]);
    const std::vector<double> power = powerSpectrum(tail, 1024);
    double total = 0.0;
    double strongest = 0.0;
    for (const double p : power) {
        total += p;
        strongest = std::max(strongest, p);
    }
    EXPECT_LT(strongest / total, 0.03) << "the tail rings at one frequency";

    // The share of the tail in what is heard, near and far.
    auto wetness = [&](float distance) {
        const Sound burst = constant(20000, 2000);
        Mixer room;
        room.reverbLevel = 1.0f;
        room.setListener(eye, east);
        room.place(room.play(burst, false), eye + glm::vec3(0.0f, 0.0f, -distance));
        const std::vector<int16_t> heard = mixed(room, 8000);
        return earLevel(heard, 0, 3000, 8000) / earLevel(heard, 0, 0, 2000);
    };
    EXPECT_GT(wetness(12.0f), 1.5 * wetness(2.0f));

    // A sound that is not in the room leaves no tail.
    Mixer dry;
    dry.reverbLevel = 1.0f;
    Mixer::Voicing message;
    message.room = 0.0f;
    dry.play(click, false, message);
    const std::vector<int16_t> after = mixed(dry, Mixer::sampleRate / 2);
    EXPECT_TRUE(std::all_of(after.begin() + 2, after.end(), [](int16_t s) { return s == 0; }));
}

TEST(Mixer, OneShotStartsAtOnceAndEndsWithItsLastSample)
{
    Mixer mixer;
    const Sound sound = monoSound({1000, -2000, 3000});
    ASSERT_EQ(mixer.play(sound, false), 0);
    const std::vector<int16_t> out = mixed(mixer, 5);
    const int16_t a = static_cast<int16_t>(std::lround(1000 * half));
    const int16_t b = static_cast<int16_t>(std::lround(-2000 * half));
    const int16_t c = static_cast<int16_t>(std::lround(3000 * half));
    EXPECT_EQ(out, (std::vector<int16_t>{a, a, b, b, c, c, 0, 0, 0, 0}));
    EXPECT_FALSE(mixer.playing(0));
}

TEST(Mixer, LoopRepeatsWithoutAGap)
{
    Mixer mixer;
    const Sound sound = monoSound({100, 200, 300});
    const int voice = mixer.play(sound, true);
    const std::vector<int16_t> out = mixed(mixer, 9);
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(out[2 * i], static_cast<int16_t>(std::lround((100 + 100 * (i % 3)) * half))) << "frame " << i;
    EXPECT_TRUE(mixer.playing(voice));
}

// What a run gives must not depend on the device's or the film's cut into calls; the listener moves between them.
TEST(Mixer, SameOutputWhateverTheCutOfTheCalls)
{
    const Sound torch = monoSound([] {
        std::vector<int16_t> samples(997);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int16_t>((i * 7919) % 20000 - 10000);
        return samples;
    }());
    const Sound step = constant(9000, 300);
    const size_t total = 3000;
    auto run = [&](size_t cut) {
        Mixer mixer;
        const int loop = mixer.play(torch, true);
        mixer.place(loop, glm::vec3(4.0f, 2.0f, 15.0f));
        std::vector<int16_t> out(2 * total);
        // The scene's frames: every 735 frames the listener turns and a footstep starts; at 2000 the torch stops.
        for (size_t done = 0; done < total;) {
            if (done % 735 == 0) {
                mixer.setListener(eye, glm::vec3(std::cos(done * 0.001f), 0.0f, std::sin(done * 0.001f)));
                mixer.play(step, false);
            }
            if (done == 2205)
                mixer.stop(loop);
            const size_t nextFrame = (done / 735 + 1) * 735;
            const size_t count = std::min({cut, nextFrame - done, total - done});
            mixer.mix(out.data() + 2 * done, count);
            done += count;
        }
        return out;
    };
    const std::vector<int16_t> whole = run(total);
    for (const size_t cut : {size_t{1}, size_t{7}, size_t{255}, size_t{256}, size_t{257}, size_t{512}})
        EXPECT_EQ(run(cut), whole) << "cut into calls of " << cut;
}

TEST(Mixer, MovingAndStoppingGlidesWithoutAClick)
{
    Mixer mixer;
    const Sound loud = constant(30000, 4000);
    const int voice = mixer.play(loud, true);
    mixer.place(voice, eye + glm::vec3(-1.0f, 0.0f, 0.0f));
    mixer.setListener(eye, east);
    mixed(mixer, 300);
    // The source jumps to the other ear, then stops: each step of the output stays small.
    mixer.place(voice, eye + glm::vec3(1.0f, 0.0f, 0.0f));
    std::vector<int16_t> out = mixed(mixer, 300);
    mixer.stop(voice);
    const std::vector<int16_t> tail = mixed(mixer, 300);
    out.insert(out.end(), tail.begin(), tail.end());
    for (size_t i = 2; i < out.size(); ++i)
        ASSERT_LE(std::abs(out[i] - out[i - 2]), 30000 * Mixer::gainStep + 1) << "sample " << i;
    EXPECT_EQ(out[out.size() - 2], 0);
    EXPECT_EQ(out.back(), 0);
    EXPECT_FALSE(mixer.playing(voice));
}

TEST(Mixer, MasterVolumeScalesAndZeroIsSilence)
{
    const Sound sound = constant(20000, 100);
    for (const float volume : {0.0f, 0.25f, 1.0f}) {
        Mixer mixer;
        mixer.masterVolume = volume;
        mixer.play(sound, false);
        const std::vector<int16_t> out = mixed(mixer, 10);
        EXPECT_EQ(out[0], static_cast<int16_t>(std::lround(20000 * half * volume))) << "volume " << volume;
    }
}

TEST(Mixer, LoudSourcesTogetherAreLimitedUnderFullScale)
{
    const Sound high = constant(32767, 2000);
    const Sound low = constant(-32768, 2000);
    const int ceiling = static_cast<int>(Mixer::limitLevel * 32767.0f);
    for (const Sound* sound : {&high, &low}) {
        Mixer mixer;
        for (int i = 0; i < 4; ++i)
            mixer.play(*sound, false);
        const std::vector<int16_t> out = mixed(mixer, 2000);
        for (const int16_t sample : out)
            ASSERT_LE(std::abs(sample), ceiling);
        EXPECT_EQ(out[0], sound == &high ? ceiling : -ceiling);
    }
}

// Fifty one-shots of fifty loudnesses at once, in a shuffled order: the 32 loudest play and the quietest are dropped
// or make room, nothing clips, and the sum is held only while the crowd is loud.
TEST(Mixer, ACrowdKeepsItsLoudestAndNeverClips)
{
    std::vector<Sound> shots;
    for (int i = 0; i < 50; ++i)
        shots.push_back(sine(300.0f + 37.0f * i, 20000, 4000));
    Mixer mixer;
    mixer.setListener(eye, east);
    std::vector<int> order(50);
    for (int i = 0; i < 50; ++i)
        order[static_cast<size_t>(i)] = (i * 17) % 50;
    std::vector<int> voices(50, -1);
    for (const int i : order) {
        Mixer::Voicing voicing;
        voicing.level = 0.02f * static_cast<float>(i + 1);
        voices[static_cast<size_t>(i)] = mixer.play(shots[static_cast<size_t>(i)], false, voicing);
    }
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(mixer.playing(voices[static_cast<size_t>(i)]), i >= 50 - Mixer::voiceCount) << "shot " << i;
    const std::vector<int16_t> out = mixed(mixer, 20000);
    const int ceiling = static_cast<int>(Mixer::limitLevel * 32767.0f);
    int loudest = 0;
    for (const int16_t sample : out)
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    EXPECT_LE(loudest, ceiling);
    EXPECT_GT(loudest, ceiling * 9 / 10);
    // Once the shots have ended the limiter lets go: a quiet sound is heard as it is.
    const Sound quiet = constant(1000, 100);
    mixer.play(quiet, false);
    const std::vector<int16_t> after = mixed(mixer, 10);
    EXPECT_EQ(after[0], static_cast<int16_t>(std::lround(1000 * half)));
}

// The player's sounds before the air: with every voice busy with full loops of the ambience, a quieter step still
// gets a voice, while another loop does not; a voice that made room no longer answers to its number.
TEST(Mixer, EventsTakeTheRoomOfAmbientLoops)
{
    const Sound air = constant(300, 1000);
    const Sound step = constant(6000, 200);
    Mixer mixer;
    Mixer::Voicing ambient;
    ambient.kind = Mixer::Kind::Ambient;
    std::vector<int> loops;
    for (int i = 0; i < Mixer::voiceCount; ++i) {
        ambient.level = 1.0f - 0.01f * i;
        loops.push_back(mixer.play(air, true, ambient));
    }
    mixed(mixer, 100);
    ambient.level = 0.5f;
    EXPECT_EQ(mixer.play(air, true, ambient), -1);
    Mixer::Voicing quietStep;
    quietStep.level = 0.5f;
    const int voice = mixer.play(step, false, quietStep);
    ASSERT_GE(voice, 0);
    EXPECT_TRUE(mixer.playing(voice));
    // The quietest loop made room; it fades out without a click and its number no longer reaches the slot.
    EXPECT_FALSE(mixer.playing(loops.back()));
    mixer.stop(loops.back());
    EXPECT_TRUE(mixer.playing(voice));
    // After the step's first frame, the sound only changes as the loop fades, by a fast gain step a frame.
    const std::vector<int16_t> out = mixed(mixer, 150);
    for (size_t i = 4; i < out.size(); ++i)
        ASSERT_LE(std::abs(out[i] - out[i - 2]), 300 / 32 + 2) << "sample " << i;
}

// A voicing's level scales, its pitch steps through the sound faster or slower (between two frames on the line
// between them), a loop starts at its start frame; a voicing that is no number, or a pitch past a quarter or four
// times, is refused.
TEST(Mixer, PlaysAsVoiced)
{
    const Sound ramp = monoSound({0, 1000, 2000, 3000, 4000, 5000});
    auto played = [&](Mixer::Voicing voicing, bool looping) {
        Mixer mixer;
        EXPECT_GE(mixer.play(ramp, looping, voicing), 0);
        // The left ear's samples to the nearest ten, the middle's gain taken off.
        std::vector<int> left;
        const std::vector<int16_t> out = mixed(mixer, 6);
        for (size_t i = 0; i < 6; ++i)
            left.push_back(10 * static_cast<int>(std::lround(out[2 * i] / half / 10.0f)));
        return left;
    };
    Mixer::Voicing voicing;
    voicing.level = 0.5f;
    EXPECT_EQ(played(voicing, false), (std::vector<int>{0, 500, 1000, 1500, 2000, 2500}));
    voicing = Mixer::Voicing();
    voicing.pitch = 2.0f;
    EXPECT_EQ(played(voicing, false), (std::vector<int>{0, 2000, 4000, 0, 0, 0}));
    voicing.pitch = 0.5f;
    EXPECT_EQ(played(voicing, false), (std::vector<int>{0, 500, 1000, 1500, 2000, 2500}));
    voicing = Mixer::Voicing();
    voicing.startFrame = 4 + 6;
    EXPECT_EQ(played(voicing, true), (std::vector<int>{4000, 5000, 0, 1000, 2000, 3000}));
    // Played at 1.5 round a loop, the frame after the last is the first.
    voicing.startFrame = 4;
    voicing.pitch = 1.5f;
    EXPECT_EQ(played(voicing, true), (std::vector<int>{4000, 2500, 1000, 2500, 4000, 2500}));

    Mixer mixer;
    for (const float pitch : {0.2f, 4.5f, NAN, INFINITY}) {
        voicing = Mixer::Voicing();
        voicing.pitch = pitch;
        EXPECT_EQ(mixer.play(ramp, false, voicing), -1) << pitch;
    }
    for (const float level : {-0.5f, NAN, INFINITY}) {
        voicing = Mixer::Voicing();
        voicing.level = level;
        EXPECT_EQ(mixer.play(ramp, false, voicing), -1) << level;
        voicing = Mixer::Voicing();
        voicing.room = level;
        EXPECT_EQ(mixer.play(ramp, false, voicing), -1) << level;
    }
    voicing = Mixer::Voicing();
    voicing.placed = true;
    voicing.source = glm::vec3(NAN);
    EXPECT_EQ(mixer.play(ramp, false, voicing), -1);
}

TEST(Mixer, RefusesWhatItCannotPlayAndWhenEveryVoiceIsBusy)
{
    Mixer mixer;
    const Sound fast = monoSound({1, 2}, 44100);
    Sound fourChannels = monoSound({1, 2, 3, 4});
    fourChannels.channels = 4;
    const Sound empty = monoSound({});
    EXPECT_EQ(mixer.play(fast, false), -1);
    EXPECT_EQ(mixer.play(fourChannels, false), -1);
    EXPECT_EQ(mixer.play(empty, true), -1);

    const Sound loop = constant(1, 10);
    for (int i = 0; i < Mixer::voiceCount; ++i)
        ASSERT_EQ(mixer.play(loop, true), i);
    EXPECT_EQ(mixer.play(loop, true), -1);
    // Voices that do not exist are left alone.
    mixer.stop(-1);
    mixer.place(Mixer::voiceCount, eye);
    EXPECT_FALSE(mixer.playing(Mixer::voiceCount));
}

TEST(Mixer, StereoSoundKeepsItsChannels)
{
    Sound sound;
    sound.sampleRate = Mixer::sampleRate;
    sound.channels = 2;
    sound.samples = {1000, -1000};
    Mixer mixer;
    mixer.play(sound, false);
    const std::vector<int16_t> out = mixed(mixer, 1);
    EXPECT_EQ(out[0], static_cast<int16_t>(std::lround(1000 * half)));
    EXPECT_EQ(out[1], static_cast<int16_t>(std::lround(-1000 * half)));
}

namespace {

struct UnplaceableCase {
    const char* name;
    glm::vec3 source;
    glm::vec3 listener = eye;
    float walls = 0.0f;
};

const float inf = INFINITY;
const float huge = 3e38f;
const UnplaceableCase unplaceableCases[] = {
    {"NaN", glm::vec3(NAN, 0.0f, 0.0f)},
    {"Infinity", glm::vec3(0.0f, inf, 0.0f)},
    {"MinusInfinity", glm::vec3(0.0f, 0.0f, -inf)},
    // Finite places so far apart that the distance between them is not.
    {"TooFarForAGain", glm::vec3(huge, 0.0f, huge), glm::vec3(-huge, 0.0f, -huge)},
    {"WallsThatAreNoNumber", eye + glm::vec3(1.0f, 0.0f, 0.0f), eye, NAN},
};

} // namespace

// A place that is no number, before the voice was heard or while it is: that voice goes silent and ends, and the
// other voice is heard exactly as if it had played alone.
TEST(Mixer, AnUnplaceableSourceFallsSilentAndTheOthersPlayOn)
{
    const Sound torch = constant(8000, 5000);
    const Sound fire = constant(-6000, 5000);
    for (const UnplaceableCase& c : unplaceableCases) {
        for (const size_t heardFor : {size_t{0}, size_t{100}}) {
            SCOPED_TRACE(std::string(c.name) + (heardFor ? ", while heard" : ", before heard"));
            Mixer alone;
            Mixer both;
            for (Mixer* mixer : {&alone, &both}) {
                mixer->setListener(c.listener, east);
                mixer->place(mixer->play(torch, true), c.listener + glm::vec3(-2.0f, 0.0f, 0.0f));
            }
            const int voice = both.play(fire, true);
            both.place(voice, c.listener + glm::vec3(1.0f, 0.0f, 1.0f));
            mixed(alone, heardFor);
            mixed(both, heardFor);
            both.place(voice, c.source, c.walls);
            // A fade takes at most a gain step per frame from a gain of at most one.
            const std::vector<int16_t> fading = mixed(both, 300);
            EXPECT_FALSE(both.playing(voice));
            if (heardFor == 0)
                EXPECT_EQ(fading, mixed(alone, 300));
            else
                mixed(alone, 300);
            // Placed again, or stopped, the voice that ended stays silent.
            both.place(voice, c.listener);
            both.stop(voice);
            EXPECT_EQ(mixed(both, 500), mixed(alone, 500));
        }
    }
}

TEST(Mixer, AListenerThatIsNoNumberIsRefused)
{
    const Sound torch = constant(8000, 5000);
    Mixer kept;
    Mixer refusing;
    for (Mixer* mixer : {&kept, &refusing}) {
        mixer->setListener(eye, east);
        mixer->place(mixer->play(torch, true), eye + glm::vec3(2.0f, 0.0f, 0.0f));
    }
    refusing.setListener(glm::vec3(NAN), east);
    refusing.setListener(eye, glm::vec3(0.0f, 0.0f, INFINITY));
    EXPECT_EQ(mixed(refusing, 300), mixed(kept, 300));
}

// Whatever the master volume makes of a sample, its conversion to 16 bits is defined: NaN is silence, the rest clips.
TEST(Mixer, EveryValueConvertsToASample)
{
    const Sound sound = constant(20000, 10);
    const struct {
        float volume;
        int16_t sample;
    } cases[] = {{NAN, 0}, {INFINITY, 32767}, {-INFINITY, -32768}, {1e30f, 32767}, {-1e30f, -32768}};
    for (const auto& c : cases) {
        Mixer mixer;
        mixer.masterVolume = c.volume;
        mixer.play(sound, false);
        const std::vector<int16_t> out = mixed(mixer, 12);
        EXPECT_EQ(out[0], c.sample) << c.volume;
        EXPECT_EQ(out[1], c.sample) << c.volume;
        // Past the sound's end the block holds zeros, which an infinite volume makes NaN.
        EXPECT_EQ(out[22], 0) << c.volume;
    }
}
