// The scene's sound heard from its mix: footsteps on the steps, the torch by its distance and side, the fireball only
// while it burns. The route's updates run on a real GL context; the track is what a film would write.
#include "app/DemoScene.h"
#include "app/SceneSound.h"

#include "audio/Mixer.h"
#include "audio/WavFile.h"
#include "game/Camera.h"
#include "game/Player.h"
#include "game/TorchLight.h"
#include "support/GlTest.h"

#include <glm/geometric.hpp>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

const float frameTime = 1.0f / 60.0f;
const size_t samplesPerFrame = SceneSound::sampleRate / 60;

audio::Sound loaded(const std::string& name)
{
    audio::Sound sound;
    std::string problem;
    EXPECT_TRUE(audio::WavFile::load("assets/sound/" + name + ".wav", sound, problem)) << problem;
    return sound;
}

// One channel of the stereo track.
std::vector<float> channel(const std::vector<int16_t>& track, int which)
{
    std::vector<float> out(track.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = track[2 * i + static_cast<size_t>(which)];
    return out;
}

// A known sound's share of the signal over [from, to): its product with the signal and with itself, the sound started
// at `start` and repeated when it loops.
struct Projection {
    double cross = 0;
    double own = 0;

    // The least-squares factor of the sound in the signal; the other sources, which do not resemble it, add little.
    double gain() const { return own > 0 ? cross / own : 0.0; }
};

Projection project(const std::vector<float>& signal, const audio::Sound& sound, size_t start, size_t from, size_t to,
                   bool loops)
{
    Projection projection;
    const size_t length = sound.frameCount();
    // Sample to sample changes are compared, not the samples: the rumble and any offset that sounds share would
    // otherwise pass for a likeness. The change of a sum is the sum of the changes, so the factor stays.
    for (size_t i = std::max(from, start) + 1; i < std::min(to, signal.size()); ++i) {
        const size_t at = i - start;
        if (!loops && at >= length)
            break;
        const double reference = sound.samples[at % length] - sound.samples[(at + length - 1) % length];
        projection.cross += (signal[i] - signal[i - 1]) * reference;
        projection.own += reference * reference;
    }
    return projection;
}

double gainIn(const std::vector<float>& signal, const audio::Sound& sound, size_t start, size_t from, size_t to,
              bool loops)
{
    return project(signal, sound, start, from, to, loops).gain();
}

// Where a one-shot lies best near a sample: the squared correlation of its opening with the signal at each offset.
struct Onset {
    long offset = 0;
    double fit = 0;
};

Onset bestOnset(const std::vector<float>& signal, const audio::Sound& sound, long near, long reach)
{
    const size_t opening = std::min<size_t>(400, sound.frameCount());
    Onset best;
    for (long offset = std::max(0L, near - reach); offset <= near + reach; ++offset) {
        if (static_cast<size_t>(offset) + opening > signal.size())
            break;
        double cross = 0;
        double own = 0;
        double heard = 0;
        for (size_t i = 0; i < opening; ++i) {
            const double reference = sound.samples[i];
            const double sample = signal[static_cast<size_t>(offset) + i];
            cross += sample * reference;
            own += reference * reference;
            heard += sample * sample;
        }
        const double fit = heard > 0 && own > 0 ? cross * cross / (own * heard) : 0.0;
        if (fit > best.fit)
            best = {offset - near, fit};
    }
    return best;
}

// One frame of the route as the test sees it.
struct RouteFrame {
    size_t firstSample;
    glm::vec3 eye;
    glm::vec3 right;
    bool stepBegan;
    bool turnBegan;
    bool moving;
};

class SceneSoundTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        srand(1);
        scene = std::make_unique<DemoScene>(window, true, nullptr, SceneSound::Output::Offline);
        // The sources are measured by their direct sound; the room's reverb is the mixer's tests' to hear.
        scene->getSound().reverbLevel = 0.0f;
    }
    void TearDown() override { scene.reset(); }

    // The route's frames at a fixed step, updated without drawing, each frame's sound mixed after it.
    void runRoute(float seconds)
    {
        bool wasMoving = false;
        for (size_t n = 0; n < static_cast<size_t>(seconds / frameTime); ++n) {
            scene->update(frameTime);
            const game::Player& player = scene->getPlayer();
            const Camera& camera = *scene->getCamera();
            const bool begun = player.moving && !wasMoving;
            wasMoving = player.moving;
            const glm::vec3 right = glm::cross(-camera.backVector(), glm::vec3(0.0f, 1.0f, 0.0f));
            frames.push_back({track.size() / 2, camera.position, right,
                              begun && player.actionKind != game::Player::Turn && player.actionKind != game::Player::Wait,
                              begun && player.actionKind == game::Player::Turn, player.moving});
            const size_t start = track.size();
            track.resize(start + 2 * samplesPerFrame);
            scene->getSound().mix(track.data() + start, samplesPerFrame);
        }
    }

    std::unique_ptr<DemoScene> scene;
    std::vector<RouteFrame> frames;
    std::vector<int16_t> track;
};

} // namespace

TEST_F(SceneSoundTest, AFootstepStartsWithinAFrameOfEachStep)
{
    runRoute(20.0f);
    const std::vector<float> left = channel(track, 0);
    std::vector<audio::Sound> steps;
    for (int i = 1; i <= SceneSound::stepVariants; ++i)
        steps.push_back(loaded("footstep_" + std::to_string(i)));
    int stepCount = 0;
    for (size_t n = 0; n < frames.size(); ++n) {
        if (!frames[n].stepBegan)
            continue;
        ++stepCount;
        Onset best;
        for (const audio::Sound& step : steps) {
            const Onset onset = bestOnset(left, step, static_cast<long>(frames[n].firstSample),
                                          2 * static_cast<long>(samplesPerFrame));
            if (onset.fit > best.fit)
                best = onset;
        }
        SCOPED_TRACE("the step of frame " + std::to_string(n));
        // Other sounds overlap some steps; a step that is there still fits far better than chance.
        EXPECT_GT(best.fit, 0.3);
        EXPECT_LE(std::labs(best.offset), static_cast<long>(samplesPerFrame));
    }
    // The route's steps forward, back and aside.
    EXPECT_GE(stepCount, 10);
}

TEST_F(SceneSoundTest, TorchGrowsLouderAsTheRouteNearsIt)
{
    runRoute(20.0f);
    // The player's sounds and the ambience are in the middle, so the torch is measured in both ears together.
    std::vector<float> both = channel(track, 0);
    const std::vector<float> right = channel(track, 1);
    for (size_t i = 0; i < both.size(); ++i)
        both[i] += right[i];
    const audio::Sound torch = loaded("torch_loop");
    const glm::vec3 torchAt(scene->getWallTorch().position);
    // Quarter seconds of the route, by how far the eye is from the torch: near, middle and far, each band's
    // quarters measured together so that the other sources average out.
    const float bounds[] = {0.0f, 5.0f, 10.0f, 15.0f, 1000.0f};
    Projection bands[4];
    int counts[4] = {};
    const size_t span = SceneSound::sampleRate / 4;
    for (size_t from = 0; from + span <= both.size(); from += span) {
        const float distance = glm::length(torchAt - frames[(from + span / 2) / samplesPerFrame].eye);
        const int band = static_cast<int>(std::upper_bound(std::begin(bounds), std::end(bounds), distance) -
                                          std::begin(bounds)) - 1;
        const Projection quarter = project(both, torch, 0, from, from + span, true);
        bands[band].cross += quarter.cross;
        bands[band].own += quarter.own;
        ++counts[band];
    }
    for (int band = 0; band < 4; ++band)
        ASSERT_GT(counts[band], 0) << "the route no longer passes " << bounds[band] << " to " << bounds[band + 1];
    // Nearer is louder, band by band; the fade is the inverse of the distance, so each band is well above the next.
    for (int band = 0; band + 1 < 4; ++band)
        EXPECT_GT(bands[band].gain(), 1.2 * bands[band + 1].gain())
            << "from " << bounds[band] << " to " << bounds[band + 1] << " against the band beyond";
    EXPECT_GT(bands[0].gain(), 3.0 * bands[3].gain());
}

TEST_F(SceneSoundTest, BalanceFlipsWhenTheEyeTurnsPastTheTorch)
{
    runRoute(20.0f);
    // Left less right: the sounds in the middle cancel, what is left is the torch and the fireball.
    std::vector<float> side = channel(track, 0);
    const std::vector<float> right = channel(track, 1);
    for (size_t i = 0; i < side.size(); ++i)
        side[i] -= right[i];
    const audio::Sound torch = loaded("torch_loop");
    const glm::vec3 torchAt(scene->getWallTorch().position);
    auto sideOf = [&](size_t n) { return glm::dot(torchAt - frames[n].eye, frames[n].right); };
    // Which side the torch is on over a quarter second from frame `first`; 0 when it changes or is near ahead.
    auto steadySide = [&](size_t first) {
        const size_t last = first + 15;
        if (last > frames.size())
            return 0;
        int sign = 0;
        for (size_t n = first; n < last; ++n) {
            const float offset = sideOf(n);
            const int here = offset > 1.0f ? 1 : offset < -1.0f ? -1 : 0;
            if (here == 0 || (sign != 0 && here != sign))
                return 0;
            sign = here;
        }
        return sign;
    };
    int flips = 0;
    for (size_t n = 15; n < frames.size(); ++n) {
        if (!frames[n].turnBegan)
            continue;
        size_t end = n;
        while (end < frames.size() && frames[end].moving)
            ++end;
        const int before = steadySide(n - 15);
        const int after = steadySide(end);
        // Far off and behind stone the torch is too faint to be told from the crackles and drips round it.
        if (before == 0 || after == 0 || before == after || glm::length(torchAt - frames[n].eye) > 9.0f)
            continue;
        ++flips;
        SCOPED_TRACE("the turn of frame " + std::to_string(n));
        const size_t beforeFrom = frames[n - 15].firstSample;
        const size_t afterFrom = frames[end].firstSample;
        const double heardBefore = gainIn(side, torch, 0, beforeFrom, beforeFrom + 15 * samplesPerFrame, true);
        const double heardAfter = gainIn(side, torch, 0, afterFrom, afterFrom + 15 * samplesPerFrame, true);
        // A torch on the right is louder in the right ear: left less right is below zero.
        EXPECT_EQ(heardBefore < 0 ? 1 : -1, before) << heardBefore;
        EXPECT_EQ(heardAfter < 0 ? 1 : -1, after) << heardAfter;
    }
    EXPECT_GE(flips, 1) << "the route no longer turns past the torch";
}

TEST_F(SceneSoundTest, FireballLoopIsHeardOnlyWhileItBurns)
{
    // A sound of its own, fed the scene's player and an eye in the middle of the fireball's square.
    SceneSound sound(SceneSound::Output::Offline, 1.0f);
    sound.reverbLevel = 0.0f;
    Camera eye;
    eye.position = glm::vec3(21.0f, 1.2f, 24.0f);
    const audio::Sound fireball = loaded("fireball_loop");
    std::vector<int16_t> mixed;
    // Out for a second, burning for two, out for one; when it burns again its loop starts afresh.
    const int burningFrom = 60;
    const int burningUntil = 180;
    for (int n = 0; n < 240; ++n) {
        scene->update(frameTime);
        const bool burning = n >= burningFrom && n < burningUntil;
        sound.frame(eye, scene->getPlayer(), glm::vec3(scene->getFireballLight().position), burning, 0);
        const size_t start = mixed.size();
        mixed.resize(start + 2 * samplesPerFrame);
        sound.mix(mixed.data() + start, samplesPerFrame);
    }
    std::vector<float> both = channel(mixed, 0);
    const std::vector<float> right = channel(mixed, 1);
    for (size_t i = 0; i < both.size(); ++i)
        both[i] += right[i];
    const size_t lit = burningFrom * samplesPerFrame;
    const size_t out = burningUntil * samplesPerFrame;
    // Measured as if the loop had played all along from the moment it was lit; the fade-out is left aside.
    const double before = gainIn(both, fireball, 0, 0, lit, true);
    const double during = gainIn(both, fireball, lit, lit, out, true);
    const double after = gainIn(both, fireball, lit, out + 512, both.size(), true);
    EXPECT_GT(during, 0.5);
    EXPECT_LT(std::fabs(before), 0.05 * during);
    EXPECT_LT(std::fabs(after), 0.05 * during);
}

// Torches to the left and to the right of a still eye: each torch's loop is heard from its own side, both at once
// when there are two, and none at all when there are none.
TEST_F(SceneSoundTest, EachTorchIsHeardFromItsPlaceAndNoneWithoutTorches)
{
    Camera eye;
    eye.position = glm::vec3(21.0f, 1.2f, 24.0f);
    const glm::vec3 right = glm::cross(-eye.backVector(), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::vec3 leftTorch = eye.position - 6.0f * right;
    const glm::vec3 rightTorch = eye.position + 6.0f * right;
    const audio::Sound torch = loaded("torch_loop");
    // The loop as the second torch plays it, from its own start.
    audio::Sound secondTorch = torch;
    const size_t second = SceneSound::torchStart(1, torch.frameCount());
    std::rotate(secondTorch.samples.begin(), secondTorch.samples.begin() + static_cast<long>(second),
                secondTorch.samples.end());
    // The gain of the first and of the second torch's loop in each ear.
    struct Heard {
        double first[2];
        double second[2];
    };
    auto listen = [&](const std::vector<glm::vec3>& torches) {
        SceneSound sound(SceneSound::Output::Offline, 1.0f, torches);
        sound.reverbLevel = 0.0f;
        std::vector<int16_t> mixed;
        for (int n = 0; n < 60; ++n) {
            sound.frame(eye, scene->getPlayer(), eye.position, false, 0);
            const size_t start = mixed.size();
            mixed.resize(start + 2 * samplesPerFrame);
            sound.mix(mixed.data() + start, samplesPerFrame);
        }
        Heard heard;
        for (int ear = 0; ear < 2; ++ear) {
            const std::vector<float> signal = channel(mixed, ear);
            heard.first[ear] = gainIn(signal, torch, 0, 0, signal.size(), true);
            heard.second[ear] = gainIn(signal, secondTorch, 0, 0, signal.size(), true);
        }
        return heard;
    };
    const Heard none = listen({});
    const Heard left = listen({leftTorch});
    const Heard both = listen({leftTorch, rightTorch});
    const double full = left.first[0];
    EXPECT_GT(full, 0.1);
    // The drips fall where they will, and lend the measure a little of their own.
    for (int ear = 0; ear < 2; ++ear) {
        EXPECT_LT(std::fabs(none.first[ear]), 0.1 * full) << "a torch is heard in a level without one";
        EXPECT_LT(std::fabs(none.second[ear]), 0.1 * full);
    }
    EXPECT_LT(left.first[1], 0.5 * left.first[0]) << "the left torch is not on the left";
    // Two torches: the first on the left as it was alone, the second as loud on the right.
    EXPECT_NEAR(both.first[0], left.first[0], 0.15 * full);
    EXPECT_NEAR(both.second[1], left.first[0], 0.15 * full);
    EXPECT_LT(both.second[0], 0.5 * both.second[1]);
}

// Deferred reads its sounds but plays nothing until asked, then plays as Live does; on SDL's disk driver here.
TEST_F(SceneSoundTest, DeferredOpensTheDeviceOnlyWhenAsked)
{
    const std::string played = "/tmp/dungeon-deferred-sound-" + std::to_string(getpid()) + ".raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
    auto heard = [&] {
        std::ifstream file(played, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    {
        SceneSound sound(SceneSound::Output::Deferred, 1.0f);
        EXPECT_TRUE(sound.waiting());
        Camera eye;
        for (int n = 0; n < 30; ++n) {
            scene->update(frameTime);
            sound.frame(eye, scene->getPlayer(), glm::vec3(scene->getFireballLight().position), false,
                        static_cast<size_t>(n));
        }
        EXPECT_FALSE(std::filesystem::exists(played));
        sound.openDevice();
        EXPECT_FALSE(sound.waiting());
        EXPECT_FALSE(sound.silent());
        // Asked again, it keeps the device it has.
        sound.openDevice();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (heard().size() < size_t{4} * SceneSound::sampleRate / 10 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    const std::string bytes = heard();
    std::filesystem::remove(played);
    // The torch and the ambience start with the device.
    EXPECT_GE(bytes.size(), size_t{4} * SceneSound::sampleRate / 10);
    EXPECT_NE(bytes.find_first_not_of('\0'), std::string::npos);
}
