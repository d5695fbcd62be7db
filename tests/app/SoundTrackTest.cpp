// The sound track as the programs make it: dungeon-film --wav sample-exact and repeatable, a replay giving its live
// walk's track, silence when muted, the same frames with sound or without, and broken sound files or devices met
// with one line and a silent, running program.
#include "app/DemoScene.h"
#include "app/SceneSound.h"
#include "app/WalkRecorder.h"

#include "audio/WavFile.h"
#include "RunTreeCopy.h"
#include "support/BuildPaths.h"
#include "support/BuiltInLevel.h"
#include "support/GlTest.h"
#include "support/ProgramRunner.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

const double runTimeout = 300.0;
const long memoryMiB = 2048;

audio::Sound track(const std::string& path)
{
    audio::Sound sound;
    std::string problem;
    EXPECT_TRUE(audio::WavFile::load(path, sound, problem)) << problem;
    return sound;
}

bool silent(const audio::Sound& sound)
{
    return std::all_of(sound.samples.begin(), sound.samples.end(), [](int16_t s) { return s == 0; });
}

ProgramResult film(const RunTreeCopy& tree, std::vector<std::string> arguments)
{
    ProgramRunner program(tree.directory() + "/dungeon-film", tree.directory(), std::move(arguments));
    program.limitMemory(memoryMiB);
    return program.run(runTimeout);
}

// The program on the given audio driver, playing into `played` for a while, then asked to quit with Escape.
ProgramResult playAndQuit(const RunTreeCopy& tree, std::vector<std::string> arguments, const std::string& driver,
                          const std::string& played, int seconds)
{
    ProgramRunner program(tree.directory() + "/dungeon", tree.directory(), std::move(arguments));
    program.limitMemory(memoryMiB);
    program.setEnvironment("SDL_AUDIODRIVER", driver);
    program.setEnvironment("SDL_DISKAUDIOFILE", played);
    program.start();
    const unsigned long window = program.waitForWindow("Hello GL", runTimeout);
    EXPECT_NE(window, 0u);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    program.sendKey(window, "Escape");
    return program.wait(runTimeout);
}

// The frames of the walk and its track in one process, mixed as the film mixes: each frame's events start at the
// sample nearest to the time the frame began.
class SoundTrack : public GlTest {
protected:
    void TearDown() override { std::filesystem::remove_all(scratch); }
    const std::string scratch = "/tmp/dungeon-sound-track-" + std::to_string(getpid());
};

} // namespace

TEST(SoundTrackFilm, TwoRunsGiveTheSameTrackOfTheRunsLength)
{
    RunTreeCopy tree(DUNGEON_RUN_DIR);
    const ProgramResult first = film(tree, {"--seconds", "0.5", "--wav", "one.wav"});
    ASSERT_EQ(first.exitStatus, 0) << first.err;
    const ProgramResult second = film(tree, {"--seconds", "0.5", "--wav", "two.wav"});
    ASSERT_EQ(second.exitStatus, 0) << second.err;
    EXPECT_EQ(first.err, "\n");
    EXPECT_NE(first.out.find("sound track one.wav"), std::string::npos) << first.out;
    const audio::Sound one = track(tree.directory() + "/one.wav");
    EXPECT_EQ(one.sampleRate, SceneSound::sampleRate);
    EXPECT_EQ(one.channels, 2);
    // 30 frames of 1/60 s.
    EXPECT_EQ(one.frameCount(), static_cast<size_t>(std::lround(30 * (1.0f / 60.0f) * SceneSound::sampleRate)));
    EXPECT_FALSE(silent(one));
    EXPECT_EQ(readFile(tree.directory() + "/one.wav"), readFile(tree.directory() + "/two.wav"));
}

TEST(SoundTrackFilm, MuteAndVolumeZeroGiveSilenceOfTheSameLength)
{
    RunTreeCopy tree(DUNGEON_RUN_DIR);
    const ProgramResult muted = film(tree, {"--seconds", "0.25", "--wav", "muted.wav", "--mute"});
    ASSERT_EQ(muted.exitStatus, 0) << muted.err;
    tree.replace("assets/lua/sample_script.lua", std::string("sound = { volume = 0 }\n"));
    const ProgramResult quiet = film(tree, {"--seconds", "0.25", "--wav", "quiet.wav"});
    ASSERT_EQ(quiet.exitStatus, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "\n");
    for (const char* name : {"muted.wav", "quiet.wav"}) {
        const audio::Sound sound = track(tree.directory() + "/" + name);
        EXPECT_EQ(sound.frameCount(), static_cast<size_t>(std::lround(15 * (1.0f / 60.0f) * SceneSound::sampleRate)))
            << name;
        EXPECT_TRUE(silent(sound)) << name;
    }
}

TEST(SoundTrackFilm, FramesWithSoundEqualFramesWithout)
{
    RunTreeCopy tree(DUNGEON_RUN_DIR);
    const ProgramResult heard = film(tree, {"--seconds", "0.5", "--every", "10", "--out", "heard", "--wav", "t.wav"});
    ASSERT_EQ(heard.exitStatus, 0) << heard.err;
    const ProgramResult unheard = film(tree, {"--seconds", "0.5", "--every", "10", "--out", "unheard"});
    ASSERT_EQ(unheard.exitStatus, 0) << unheard.err;
    for (const char* frame : {"frame_000010.png", "frame_000020.png", "frame_000030.png"}) {
        const std::string withSound = readFile(tree.directory() + "/heard/" + frame);
        EXPECT_FALSE(withSound.empty()) << frame;
        EXPECT_EQ(withSound, readFile(tree.directory() + "/unheard/" + frame)) << frame;
    }
}

// The walk recorded as the program records it, its sound mixed in the same process as it runs; the film's replay of
// the recording gives that track sample for sample, frame times uneven and keys included.
TEST_F(SoundTrack, ReplayedWalkGivesItsLiveWalksTrack)
{
    std::filesystem::create_directories(scratch);
    const std::string recordingPath = scratch + "/walk.rec";
    std::vector<int16_t> live;
    {
        srand(5);
        DemoScene scene(window, true, nullptr, SceneSound::Output::Offline, 5);
        WalkRecorder recorder;
        std::string problem;
        ASSERT_TRUE(recorder.open(recordingPath, false, problem)) << problem;
        const level::LevelDescription builtIn = builtInLevel();
        recorder.writeHeader(5, true, scene.boundKeys(), builtIn.name, builtIn.textHash, scene.walkRules());
        double seconds = 0.0;
        long mixed = 0;
        for (long n = 1; n <= 40; ++n) {
            const float dt = n % 3 == 0 ? 1.0f / 45.0f : 1.0f / 61.0f;
            recorder.beginFrame(dt);
            // A spell cast by key, which the route would not cast so early.
            if (n == 7) {
                SDL_Event event;
                SDL_zero(event);
                event.key.type = SDL_KEYUP;
                event.key.state = SDL_RELEASED;
                event.key.keysym.sym = SDLK_l;
                event.key.keysym.scancode = SDL_GetScancodeFromKey(SDLK_l);
                scene.handleKeyUp(event);
                recorder.keyReleased(SDLK_l);
            }
            recorder.endFrame();
            scene.update(dt);
            seconds += dt;
            const long until = std::lround(seconds * SceneSound::sampleRate);
            live.resize(2 * static_cast<size_t>(until));
            scene.getSound().mix(live.data() + 2 * mixed, static_cast<size_t>(until - mixed));
            mixed = until;
        }
        ASSERT_TRUE(recorder.finish(problem)) << problem;
    }
    RunTreeCopy tree(DUNGEON_RUN_DIR);
    const ProgramResult replay = film(tree, {"--replay", recordingPath, "--wav", scratch + "/replay.wav"});
    ASSERT_EQ(replay.exitStatus, 0) << replay.err;
    const audio::Sound replayed = track(scratch + "/replay.wav");
    ASSERT_EQ(replayed.samples.size(), live.size());
    EXPECT_TRUE(replayed.samples == live);
    EXPECT_FALSE(silent(replayed));
}

namespace {

std::vector<uint8_t> wavBytes(int rate, size_t frames)
{
    audio::Sound sound;
    sound.sampleRate = rate;
    sound.channels = 1;
    sound.samples.assign(frames, 1000);
    return audio::WavFile::encode(sound);
}

// A broken sound file or a missing device, and the words its one line holds after "no sound: ".
struct SilentCase {
    std::string name;
    std::function<void(RunTreeCopy& tree)> breakTree;
    std::string driver;
    std::string linePart;
};

void PrintTo(const SilentCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::string chime = "assets/sound/chime.wav";

std::vector<SilentCase> silentCases()
{
    return {
        {"SoundMissing", [](RunTreeCopy& tree) { tree.remove(chime); }, "disk",
         chime + " cannot be opened: No such file or directory"},
        {"SoundIsADirectory",
         [](RunTreeCopy& tree) {
             tree.remove(chime);
             std::filesystem::create_directory(tree.directory() + "/" + chime);
         },
         "disk", chime + " is a directory, not a sound file"},
        // Reading a FIFO would wait for a writer that never comes.
        {"SoundIsAFifo",
         [](RunTreeCopy& tree) {
             tree.remove(chime);
             ASSERT_EQ(mkfifo((tree.directory() + "/" + chime).c_str(), 0644), 0);
         },
         "disk", chime + " is a FIFO, not a sound file"},
        {"SoundIsText", [](RunTreeCopy& tree) { tree.replace(chime, std::string("ding\n")); }, "disk",
         chime + " is not a RIFF/WAVE file"},
        {"SoundCutInItsHeader",
         [](RunTreeCopy& tree) {
             std::vector<uint8_t> bytes = wavBytes(22050, 100);
             bytes.resize(30);
             tree.replace(chime, bytes);
         },
         "disk", chime},
        {"SoundAtAnotherRate", [](RunTreeCopy& tree) { tree.replace(chime, wavBytes(44100, 100)); }, "disk",
         chime + " holds 100 frames at 44100 Hz; the mixer plays sounds at 22050 Hz"},
        {"SoundWithoutSamples", [](RunTreeCopy& tree) { tree.replace(chime, wavBytes(22050, 0)); }, "disk",
         chime + " holds 0 frames at 22050 Hz; the mixer plays sounds at 22050 Hz"},
        {"SoundOfAGibibyte",
         [](RunTreeCopy& tree) {
             tree.remove(chime);
             std::ofstream(tree.directory() + "/" + chime).flush();
             ASSERT_EQ(truncate((tree.directory() + "/" + chime).c_str(), off_t{1} << 30), 0);
         },
         "disk", chime + " is 1073741824 bytes, more than the"},
        {"DummyDriver", nullptr, "dummy", "the audio driver is SDL's dummy, which plays nowhere"},
        {"NoSuchDriver", nullptr, "nonesuch", "no audio: "},
    };
}

class SilentProgram : public testing::TestWithParam<SilentCase> {};

} // namespace

// The program runs its frames and ends as asked, silent; its one line says why and standard output is as with --mute.
TEST_P(SilentProgram, SaysWhyInOneLineAndRunsSilent)
{
    const SilentCase& c = GetParam();
    RunTreeCopy tree(DUNGEON_RUN_DIR);
    if (c.breakTree)
        c.breakTree(tree);
    const std::string played = tree.directory() + "/played.raw";
    const ProgramResult result = playAndQuit(tree, {}, c.driver, played, 1);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // The script's closing empty line, then the one line.
    const std::string start = "\nno sound: ";
    EXPECT_EQ(result.err.rfind(start, 0), 0u) << result.err;
    EXPECT_NE(result.err.find(c.linePart, start.size()), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2) << result.err;
    // Nothing was played: the disk driver's file was never made.
    EXPECT_FALSE(std::filesystem::exists(played));
    const ProgramResult muted = playAndQuit(tree, {"--mute"}, c.driver, played, 1);
    EXPECT_EQ(muted.err, "\n");
    EXPECT_EQ(result.out, muted.out);
    // The broken file and every other sound are left as they were.
    if (c.name == "SoundIsText") {
        EXPECT_EQ(readFile(tree.directory() + "/" + chime), "ding\n");
    }
    for (const char* other : {"footstep_1", "torch_loop", "ambience_loop"}) {
        const std::string path = std::string("assets/sound/") + other + ".wav";
        const std::vector<uint8_t> original = tree.original(path);
        EXPECT_EQ(readFile(tree.directory() + "/" + path), std::string(original.begin(), original.end())) << path;
    }
}

INSTANTIATE_TEST_SUITE_P(BrokenSound, SilentProgram, testing::ValuesIn(silentCases()),
                         [](const testing::TestParamInfo<SilentCase>& test) { return test.param.name; });

// The film meets a broken sound file as the program does, and its track is the run's length of silence.
TEST(SoundTrackFilm, BrokenSoundFileGivesItsLineAndASilentTrack)
{
    RunTreeCopy tree(DUNGEON_RUN_DIR);
    tree.replace(chime, std::string("ding\n"));
    const ProgramResult result = film(tree, {"--seconds", "0.25", "--wav", "t.wav"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "\nno sound: " + chime + " is not a RIFF/WAVE file\n");
    const audio::Sound sound = track(tree.directory() + "/t.wav");
    EXPECT_EQ(sound.frameCount(), static_cast<size_t>(std::lround(15 * (1.0f / 60.0f) * SceneSound::sampleRate)));
    EXPECT_TRUE(silent(sound));
    EXPECT_EQ(readFile(tree.directory() + "/" + chime), "ding\n");
}

// Live on SDL's disk driver: the device plays the mix, and --mute opens no device at all.
TEST(SoundTrackLive, DiskDriverPlaysTheMixAndMuteOpensNoDevice)
{
    RunTreeCopy tree(DUNGEON_RUN_DIR);
    for (const bool mute : {false, true}) {
        const std::string played = tree.directory() + (mute ? "/muted.raw" : "/played.raw");
        const ProgramResult result =
            playAndQuit(tree, mute ? std::vector<std::string>{"--mute"} : std::vector<std::string>{}, "disk", played, 2);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_EQ(result.err, "\n");
        if (mute) {
            EXPECT_FALSE(std::filesystem::exists(played));
            continue;
        }
        const std::string bytes = readFile(played);
        // The driver writes as fast as the device would play, which a loaded machine slows: a tenth of a second at
        // least, and not silence, since the torch and the ambience play from the start.
        EXPECT_GE(bytes.size(), size_t{4} * SceneSound::sampleRate / 10);
        EXPECT_NE(bytes.find_first_not_of('\0'), std::string::npos);
    }
}
