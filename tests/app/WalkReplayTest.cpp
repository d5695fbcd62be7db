// A walk recorded as the program records it, on the real scene, then filmed by dungeon-film: the film's frames are
// those the live walk presented, and filming twice gives the same frames.
#include "support/BuildPaths.h"
#include "app/DemoScene.h"
#include "app/Screenshot.h"
#include "app/WalkRecorder.h"
#include "app/WalkRecording.h"

#include "support/GlTest.h"
#include "support/PictureFiles.h"
#include "support/BuiltInLevel.h"
#include "support/ProgramRunner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

const double filmTimeout = 300.0;

SDL_Event keyRelease(SDL_Keycode sym)
{
    SDL_Event event;
    SDL_zero(event);
    event.key.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    return event;
}

std::string framePath(const std::string& directory, long n)
{
    char name[32];
    snprintf(name, sizeof name, "/frame_%06ld.png", n);
    return directory + name;
}

class WalkReplay : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        directory = "/tmp/dungeon-walk-replay-" + std::to_string(getpid());
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory + "/live");
        recordingPath = directory + "/walk.rec";
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    // The frame loop of the program with a recorder: the frame's line is written before the frame is drawn.
    // Every tenth frame is kept as a screenshot takes it. The walk ends on the frame where Escape is released.
    void recordLiveWalk(unsigned seed, bool withRoute, const std::map<long, std::vector<SDL_Keycode>>& keys)
    {
        srand(seed);
        DemoScene scene(window, withRoute);
        WalkRecorder recorder;
        std::string problem;
        ASSERT_TRUE(recorder.open(recordingPath, false, problem)) << problem;
        const level::LevelDescription builtIn = builtInLevel();
        recorder.writeHeader(seed, withRoute, scene.boundKeys(), builtIn.name, builtIn.textHash);
        for (long n = 1; !scene.quitRequested(); ++n) {
            // Uneven steps, as a live frame clock gives them.
            const float dt = n % 3 == 0 ? 1.0f / 45.0f : 1.0f / 61.0f;
            recorder.beginFrame(dt);
            const auto released = keys.find(n);
            if (released != keys.end()) {
                for (const SDL_Keycode key : released->second) {
                    scene.handleKeyUp(keyRelease(key));
                    recorder.keyReleased(key);
                }
            }
            recorder.endFrame();
            if (n % 10 != 0) {
                stepScene(scene, dt);
                continue;
            }
            Screenshot shot(window->width, window->height);
            stepScene(scene, dt, &shot);
            std::string path;
            ASSERT_TRUE(shot.write(directory + "/live/" + std::to_string(n), path, problem)) << problem;
            livePictures[n] = path;
        }
        ASSERT_TRUE(recorder.finish(problem)) << problem;
    }

    ProgramResult film(const std::string& out)
    {
        ProgramRunner program(runTreePath("dungeon-film"), DUNGEON_RUN_DIR,
                              {"--replay", recordingPath, "--every", "10", "--out", out});
        return program.run(filmTimeout);
    }

    std::string directory;
    std::string recordingPath;
    std::map<long, std::string> livePictures;
};

TEST_F(WalkReplay, FilmedRecordingGivesTheFramesTheLiveWalkPresentedTwiceOver)
{
    // Keys into the route's own walk: an unbound one, a dismissal with a turn, the spell, a step, then Escape.
    recordLiveWalk(4242, true, {{4, {SDLK_x}}, {23, {SDLK_RETURN, SDLK_d}}, {41, {SDLK_l}}, {47, {SDLK_w}},
                                {70, {SDLK_ESCAPE}}});
    ASSERT_EQ(livePictures.size(), 7u);
    WalkRecording recording;
    ASSERT_EQ(recording.read(readFile(recordingPath)), WalkRecording::Reading::Whole) << recording.problem;
    ASSERT_EQ(recording.frames.size(), 70u);
    EXPECT_EQ(recording.frames[22].keys, (std::vector<int32_t>{SDLK_RETURN, SDLK_d}));

    const ProgramResult first = film(directory + "/first");
    ASSERT_EQ(first.exitStatus, 0) << first.out << first.err;
    EXPECT_NE(first.out.find("dungeon-film: 70 frames of " + recordingPath + " replayed, 7 written"), std::string::npos)
        << first.out;
    const ProgramResult second = film(directory + "/second");
    ASSERT_EQ(second.exitStatus, 0) << second.out << second.err;

    for (const auto& [n, livePath] : livePictures) {
        SCOPED_TRACE(n);
        const Picture live = loadPicture(livePath);
        const Picture filmed = loadPicture(framePath(directory + "/first", n));
        const Picture again = loadPicture(framePath(directory + "/second", n));
        ASSERT_EQ(live.width, 1280);
        ASSERT_EQ(filmed.width, 1280);
        saveArtefact(filmed, "walk_replay_frame_" + std::to_string(n));
        EXPECT_EQ(differingPixels(filmed, again), 0u);
        EXPECT_EQ(differingPixels(filmed, live), 0u);
    }
    // The frames are of a walk, not one picture over and over.
    EXPECT_GT(differingPixels(loadPicture(livePictures[10]), loadPicture(livePictures[70])), 10000u);
}

TEST_F(WalkReplay, RecordingWithoutTheRouteReplaysWithoutIt)
{
    // Nothing but the keys moves the eye: a step forward, to the first message, which stays.
    recordLiveWalk(7, false, {{2, {SDLK_w}}, {40, {SDLK_ESCAPE}}});
    const ProgramResult result = film(directory + "/film");
    ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
    for (const long n : {10L, 40L}) {
        SCOPED_TRACE(n);
        const Picture filmed = loadPicture(framePath(directory + "/film", n));
        saveArtefact(filmed, "walk_replay_without_route_frame_" + std::to_string(n));
        EXPECT_EQ(differingPixels(filmed, loadPicture(livePictures[n])), 0u);
    }
}

struct UnusableCase {
    const char* name;
    std::string text;
    bool partial;
    std::string err; // after "dungeon-film: <path> "
};

void PrintTo(const UnusableCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::string header = "dungeon-walk 1\nseed 3\nroute yes\n"
                           "keys forward=119 back=115 left=113 right=101 turn_left=97 turn_right=100 dismiss=13 "
                           "cast=108 end_light=107 quit=27\n";

class UnusableRecordings : public testing::TestWithParam<UnusableCase> {};

TEST_P(UnusableRecordings, GetTheirReasonInOneLineAndStatusOne)
{
    const UnusableCase& c = GetParam();
    const std::string path = "/tmp/dungeon-unusable-" + std::to_string(getpid()) + ".rec";
    std::ofstream(path, std::ios::binary) << c.text;
    std::vector<std::string> arguments = {"--replay", path, "--out", "/tmp/dungeon-unusable-frames"};
    if (c.partial)
        arguments.push_back("--partial");
    ProgramRunner program(runTreePath("dungeon-film"), DUNGEON_RUN_DIR, arguments);
    const ProgramResult result = program.run(filmTimeout);
    unlink(path.c_str());
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "dungeon-film: " + path + " " + c.err + "\n");
    EXPECT_EQ(result.out.find("GL_VERSION"), std::string::npos) << "a window was opened for it";
}

const UnusableCase unusableCases[] = {
    {"Empty", "", false, "is empty"},
    {"NotARecording", "-- The start-up script\nprint('hello')\n", false, "is not a walk recording"},
    {"FromANewerVersion", "dungeon-walk 3\nseed 3\n", false,
     "is of walk recording format 3, newer than the format 2 this program reads"},
    {"TruncatedMidLine", header + "f 0.0166 11", false, "is cut short after frame 0; --partial replays its whole frames"},
    {"TruncatedWithoutAWholeFrameEvenWithPartial", header + "f 0.0166 11", true, "is cut short after frame 0"},
    {"TruncatedInTheHeader", header.substr(0, 30), true, "is cut short in its header"},
    {"DamagedFrame", header + "f 0.0166\nf x\nend 2\n", true,
     "has a damaged line 6 (a frame (\"f\", its time step and its key codes) or the end line was expected)"},
};

INSTANTIATE_TEST_SUITE_P(Files, UnusableRecordings, testing::ValuesIn(unusableCases),
                         [](const testing::TestParamInfo<UnusableCase>& test) { return std::string(test.param.name); });

TEST(WalkReplayFile, MissingFileIsNamedWithTheSystemsReason)
{
    ProgramRunner program(runTreePath("dungeon-film"), DUNGEON_RUN_DIR, {"--replay", "/nonexistent/walk.rec"});
    const ProgramResult result = program.run(filmTimeout);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "dungeon-film: cannot read /nonexistent/walk.rec: No such file or directory\n");
}

TEST(WalkReplayFile, OptionsThatDoNotGoWithAReplayAreMistakes)
{
    // A replay takes its seed and frame times from the recording; --partial means nothing without one.
    const std::vector<std::vector<std::string>> mistakes = {
        {"--partial"},
        {"--replay", "walk.rec", "--seed", "3"},
        {"--replay", "walk.rec", "--dt", "0.02"},
        {"--seconds", "2", "--replay", "walk.rec"},
    };
    for (const std::vector<std::string>& arguments : mistakes) {
        SCOPED_TRACE(arguments.front() + " " + arguments.back());
        ProgramRunner program(runTreePath("dungeon-film"), DUNGEON_RUN_DIR, arguments);
        const ProgramResult result = program.run(filmTimeout);
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_NE(result.err, "");
        EXPECT_EQ(result.out.find("GL_VERSION"), std::string::npos) << "a window was opened";
    }
}

TEST(WalkReplayFile, CutShortRecordingIsFilmedUpToItsLastWholeFrameWithPartial)
{
    const std::string path = "/tmp/dungeon-cut-short-" + std::to_string(getpid()) + ".rec";
    const std::string out = "/tmp/dungeon-cut-short-frames-" + std::to_string(getpid());
    std::string text = header;
    for (int i = 0; i < 12; ++i)
        text += "f 0.0166666675\n";
    std::ofstream(path, std::ios::binary) << text << "f 0.01";
    ProgramRunner program(runTreePath("dungeon-film"), DUNGEON_RUN_DIR,
                          {"--replay", path, "--partial", "--every", "6", "--out", out});
    const ProgramResult result = program.run(filmTimeout);
    unlink(path.c_str());
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.out.find("12 frames of " + path + " replayed, 2 written"), std::string::npos) << result.out;
    EXPECT_TRUE(std::filesystem::exists(framePath(out, 12)));
    EXPECT_FALSE(std::filesystem::exists(framePath(out, 13)));
    std::filesystem::remove_all(out);
}

}
