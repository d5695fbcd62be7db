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
#include <optional>
#include <set>
#include <string>
#include <unistd.h>

namespace {

const double filmTimeout = 300.0;

SDL_Event keyEvent(Uint32 type, SDL_Keycode sym)
{
    SDL_Event event;
    SDL_zero(event);
    event.key.type = type;
    event.key.state = type == SDL_KEYUP ? SDL_RELEASED : SDL_PRESSED;
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    return event;
}

// The key events of a live walk, by frame: in each frame its presses, then a focus loss, then its releases.
struct LiveKeys {
    std::map<long, std::vector<SDL_Keycode>> released;
    std::map<long, std::vector<SDL_Keycode>> pressed = {};
    std::set<long> focusLost = {};
};

// Takes out the header line that begins with the start, its line end before it included.
void eraseLine(std::string& text, const std::string& start)
{
    const size_t line = text.find(start);
    ASSERT_NE(line, std::string::npos) << start;
    text.erase(line, text.find('\n', line + 1) - line);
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
    // Unless rules are given, the scene keeps those it starts with.
    void recordLiveWalk(unsigned seed, bool withRoute, const LiveKeys& keys,
                        std::optional<game::WalkRules> rules = std::nullopt)
    {
        srand(seed);
        DemoScene scene(window, withRoute);
        if (rules)
            scene.setWalkRules(*rules);
        WalkRecorder recorder;
        std::string problem;
        ASSERT_TRUE(recorder.open(recordingPath, false, problem)) << problem;
        const level::LevelDescription builtIn = builtInLevel();
        recorder.writeHeader(seed, withRoute, scene.boundKeys(), builtIn.name, builtIn.textHash, scene.walkRules());
        for (long n = 1; !scene.quitRequested(); ++n) {
            // Uneven steps, as a live frame clock gives them.
            const float dt = n % 3 == 0 ? 1.0f / 45.0f : 1.0f / 61.0f;
            recorder.beginFrame(dt);
            const auto pressed = keys.pressed.find(n);
            if (pressed != keys.pressed.end()) {
                for (const SDL_Keycode key : pressed->second) {
                    scene.handleKeyDown(keyEvent(SDL_KEYDOWN, key));
                    recorder.keyPressed(key);
                }
            }
            if (keys.focusLost.count(n) > 0) {
                scene.focusLost();
                recorder.focusLost();
            }
            const auto released = keys.released.find(n);
            if (released != keys.released.end()) {
                for (const SDL_Keycode key : released->second) {
                    scene.handleKeyUp(keyEvent(SDL_KEYUP, key));
                    recorder.keyReleased(key);
                }
            }
            recorder.endFrame();
            if (n % 10 != 0) {
                stepScene(scene, dt);
                continue;
            }
            Screenshot shot(*window);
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

    // The recording replaced by this text, as an older program wrote it, films frame for frame as the live walk
    // presented it; the live frames are kept.
    std::map<long, Picture> expectFilmedAsLive(const std::string& text, const std::string& artefact)
    {
        std::ofstream(recordingPath, std::ios::binary | std::ios::trunc) << text;
        std::map<long, Picture> live;
        for (const auto& [n, livePath] : livePictures)
            live[n] = loadPicture(livePath);
        const ProgramResult result = film(directory + "/film");
        EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
        for (const auto& [n, picture] : live) {
            SCOPED_TRACE(n);
            const Picture filmed = loadPicture(framePath(directory + "/film", n));
            saveArtefact(filmed, artefact + std::to_string(n));
            EXPECT_EQ(differingPixels(filmed, picture), 0u);
        }
        return live;
    }

    std::string directory;
    std::string recordingPath;
    std::map<long, std::string> livePictures;
};

TEST_F(WalkReplay, FilmedRecordingGivesTheFramesTheLiveWalkPresentedTwiceOver)
{
    // Keys into the route's own walk: an unbound one, a dismissal with a turn, the spell, a step, then Escape.
    recordLiveWalk(4242, true, {{{4, {SDLK_x}}, {23, {SDLK_RETURN, SDLK_d}}, {41, {SDLK_l}}, {47, {SDLK_w}},
                                 {70, {SDLK_ESCAPE}}}});
    ASSERT_EQ(livePictures.size(), 7u);
    WalkRecording recording;
    ASSERT_EQ(recording.read(readFile(recordingPath)), WalkRecording::Reading::Whole) << recording.problem;
    ASSERT_EQ(recording.frames.size(), 70u);
    using E = WalkRecording::KeyEvent;
    EXPECT_EQ(recording.frames[22].events, (std::vector<E>{{E::Release, SDLK_RETURN}, {E::Release, SDLK_d}}));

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

TEST_F(WalkReplay, PauseMapAndHelpReplayAsTheyWereShown)
{
    // A step, the map, a pause across frames 40 and 50 with a turn asked for inside it, then the help and a turn.
    recordLiveWalk(11, false, {{{2, {SDLK_w}}, {25, {SDLK_RETURN, SDLK_m}}, {33, {SDLK_p}}, {44, {SDLK_d}},
                                {56, {SDLK_p}}, {58, {SDLK_F1, SDLK_d}}, {80, {SDLK_ESCAPE}}}});
    ASSERT_EQ(livePictures.size(), 8u);
    const ProgramResult result = film(directory + "/film");
    ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
    for (const auto& [n, livePath] : livePictures) {
        SCOPED_TRACE(n);
        const Picture filmed = loadPicture(framePath(directory + "/film", n));
        saveArtefact(filmed, "walk_replay_overlays_frame_" + std::to_string(n));
        EXPECT_EQ(differingPixels(filmed, loadPicture(livePath)), 0u);
    }
    // Paused, nothing moved and the turn was not taken; after the pause the help and the turn show.
    EXPECT_EQ(differingPixels(loadPicture(livePictures[40]), loadPicture(livePictures[50])), 0u);
    EXPECT_GT(differingPixels(loadPicture(livePictures[30]), loadPicture(livePictures[40])), 0u);
    EXPECT_GT(differingPixels(loadPicture(livePictures[50]), loadPicture(livePictures[80])), 100000u);
}

TEST_F(WalkReplay, RecordingWithoutTheRouteReplaysWithoutIt)
{
    // Nothing but the keys moves the eye: a step forward, to the first message, which stays.
    recordLiveWalk(7, false, {{{2, {SDLK_w}}, {40, {SDLK_ESCAPE}}}});
    const ProgramResult result = film(directory + "/film");
    ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
    for (const long n : {10L, 40L}) {
        SCOPED_TRACE(n);
        const Picture filmed = loadPicture(framePath(directory + "/film", n));
        saveArtefact(filmed, "walk_replay_without_route_frame_" + std::to_string(n));
        EXPECT_EQ(differingPixels(filmed, loadPicture(livePictures[n])), 0u);
    }
}

TEST_F(WalkReplay, FreeWalkWithHeldKeysATapDuringAStepAndAFocusLossReplaysTheSame)
{
    // w held from frame 2 walks on its own, through a message dismissed at frame 60; a turn tapped at frame 75
    // waits for the step it came in; at frame 120 the focus goes with w still held, and SDL's release of w follows.
    LiveKeys keys{{{60, {SDLK_RETURN}}, {76, {SDLK_d}}, {120, {SDLK_w}}, {160, {SDLK_ESCAPE}}},
                  {{2, {SDLK_w}}, {60, {SDLK_RETURN}}, {75, {SDLK_d}}, {160, {SDLK_ESCAPE}}},
                  {120}};
    recordLiveWalk(11, false, keys);
    WalkRecording recording;
    ASSERT_EQ(recording.read(readFile(recordingPath)), WalkRecording::Reading::Whole) << recording.problem;
    EXPECT_EQ(recording.rules.kind, game::WalkRules::Walls);
    using E = WalkRecording::KeyEvent;
    EXPECT_EQ(recording.frames[119].events, (std::vector<E>{{E::FocusLost, 0}, {E::Release, SDLK_w}}));

    const ProgramResult result = film(directory + "/film");
    ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
    for (const auto& [n, livePath] : livePictures) {
        SCOPED_TRACE(n);
        const Picture filmed = loadPicture(framePath(directory + "/film", n));
        saveArtefact(filmed, "walk_replay_held_keys_frame_" + std::to_string(n));
        EXPECT_EQ(differingPixels(filmed, loadPicture(livePath)), 0u);
    }
    // The hold walked on after the dismissal.
    EXPECT_GT(differingPixels(loadPicture(livePictures[50]), loadPicture(livePictures[110])), 10000u);
}

TEST_F(WalkReplay, FormatOneFreeWalkReplaysWithoutWallsAsItWasMade)
{
    // A step to the first message, its dismissal, then a strafe through the corridor's wall into the void.
    const LiveKeys keys{{{2, {SDLK_w}}, {30, {SDLK_RETURN}}, {32, {SDLK_q}}, {60, {SDLK_ESCAPE}}}};
    recordLiveWalk(5, false, keys, game::WalkRules(game::WalkRules::Open, game::WalkRules::Linear,
                                                   game::WalkRules::Original));
    // The file as the program wrote it before levels and walk rules: format 1, no level or rules line, releases only.
    std::string text = readFile(recordingPath);
    ASSERT_EQ(text.rfind("dungeon-walk 4\n", 0), 0u);
    text.replace(0, 15, "dungeon-walk 1\n");
    for (const char* line : {"\nlevel ", "\nrules ", "\nmotion "})
        eraseLine(text, line);
    std::map<long, Picture> openWalk = expectFilmedAsLive(text, "walk_replay_format_one_frame_");

    // The same keys in a free walk of today: the wall holds, so the strafe shows another picture.
    recordLiveWalk(5, false, keys);
    saveArtefact(loadPicture(livePictures[60]), "walk_replay_same_keys_with_walls_frame_60");
    EXPECT_EQ(differingPixels(loadPicture(livePictures[30]), openWalk[30]), 0u);
    EXPECT_GT(differingPixels(loadPicture(livePictures[60]), openWalk[60]), 10000u);
}

TEST_F(WalkReplay, FormatTwoFreeWalkReplaysLinearlyAsItWasMade)
{
    // A step, a turn right and a turn back, caught at frames 10, 40 and 60 a third or less of their way, where the
    // ease differs most from an even pace.
    const LiveKeys keys{{{2, {SDLK_w}}, {30, {SDLK_RETURN}}, {37, {SDLK_d}}, {58, {SDLK_a}}, {80, {SDLK_ESCAPE}}}};
    recordLiveWalk(5, false, keys, game::WalkRules(game::WalkRules::Walls, game::WalkRules::Linear,
                                                   game::WalkRules::Original));
    // The file as the program wrote it before eased steps: format 2, no motion line.
    std::string text = readFile(recordingPath);
    ASSERT_NE(text.find("\nmotion linear\n"), std::string::npos);
    text.replace(0, 15, "dungeon-walk 2\n");
    eraseLine(text, "\nmotion ");
    std::map<long, Picture> linearWalk = expectFilmedAsLive(text, "walk_replay_format_two_frame_");

    // The same keys in a free walk of today: halfway through a move the eased eye stands elsewhere.
    recordLiveWalk(5, false, keys);
    WalkRecording recording;
    ASSERT_EQ(recording.read(readFile(recordingPath)), WalkRecording::Reading::Whole) << recording.problem;
    EXPECT_EQ(recording.rules.motion, game::WalkRules::Eased);
    for (const long n : {10L, 40L, 60L}) {
        SCOPED_TRACE(n);
        saveArtefact(loadPicture(livePictures[n]), "walk_replay_same_keys_eased_frame_" + std::to_string(n));
        EXPECT_GT(differingPixels(loadPicture(livePictures[n]), linearWalk[n]), 1000u);
    }
}

TEST_F(WalkReplay, FormatThreeKeyTappedInAPauseWalksOnAsItWasMade)
{
    // Paused at frame 2, w pressed and let go inside the pause, P again at frame 6.
    const LiveKeys keys{{{2, {SDLK_p}}, {4, {SDLK_w}}, {6, {SDLK_p}}, {50, {SDLK_ESCAPE}}}, {{3, {SDLK_w}}}};
    recordLiveWalk(3, false, keys,
                   game::WalkRules(game::WalkRules::Walls, game::WalkRules::Eased, game::WalkRules::Original));
    // The file as the program wrote it before a release in the pause ended the hold: format 3, with the same lines.
    std::string text = readFile(recordingPath);
    ASSERT_EQ(text.rfind("dungeon-walk 4\n", 0), 0u);
    text.replace(0, 15, "dungeon-walk 3\n");
    std::map<long, Picture> heldOn = expectFilmedAsLive(text, "walk_replay_format_three_pause_frame_");
    // The key walked on alone after the pause, as it did then; today's rules keep the eye at the start (HeldKeys).
    EXPECT_GT(differingPixels(heldOn[10], heldOn[50]), 10000u);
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
const std::string headerTwo = "dungeon-walk 2\nseed 3\nroute no\n"
                              "keys forward=119 back=115 left=113 right=101 turn_left=97 turn_right=100 dismiss=13 "
                              "cast=108 end_light=107 quit=27\nlevel dungeon 0123456789abcdef\nrules walls\n";
const std::string headerThree = "dungeon-walk 3" + headerTwo.substr(14) + "motion eased\n";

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
    // Refused before any window: far less than a scene needs.
    program.limitMemory(256);
    const ProgramResult result = program.run(filmTimeout);
    EXPECT_FALSE(result.overMemory);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(readFile(path), c.text) << "the recording was changed";
    unlink(path.c_str());
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "dungeon-film: " + path + " " + c.err + "\n");
    EXPECT_EQ(result.out.find("GL_VERSION"), std::string::npos) << "a window was opened for it";
}

const UnusableCase unusableCases[] = {
    {"Empty", "", false, "is empty"},
    {"NotARecording", "-- The start-up script\nprint('hello')\n", false, "is not a walk recording"},
    {"FromANewerVersion", "dungeon-walk 5\nseed 3\n", false,
     "is of walk recording format 5, newer than the format 4 this program reads"},
    {"TruncatedMidLine", header + "f 0.0166 11", false, "is cut short after frame 0; --partial replays its whole frames"},
    {"TruncatedWithoutAWholeFrameEvenWithPartial", header + "f 0.0166 11", true, "is cut short after frame 0"},
    {"TruncatedInTheHeader", header.substr(0, 30), true, "is cut short in its header"},
    {"RulesOfNoName", headerTwo.substr(0, headerTwo.rfind("walls")) + "solid\nend 0\n", false,
     "has a damaged line 6 (\"rules open\" or \"rules walls\" was expected)"},
    {"FormatTwoWithoutItsRulesLine", headerTwo.substr(0, headerTwo.rfind("rules")) + "f 0.0166\nend 1\n", false,
     "has a damaged line 6 (\"rules open\" or \"rules walls\" was expected)"},
    {"MotionOfNoName", headerThree.substr(0, headerThree.rfind("eased")) + "smooth\nend 0\n", false,
     "has a damaged line 7 (\"motion linear\" or \"motion eased\" was expected)"},
    {"FormatThreeWithoutItsMotionLine", headerThree.substr(0, headerThree.rfind("motion")) + "f 0.0166\nend 1\n", true,
     "has a damaged line 7 (\"motion linear\" or \"motion eased\" was expected)"},
    {"MotionLineInFormatTwo", headerTwo + "motion eased\nend 0\n", false,
     "has a damaged line 7 (a frame (\"f\", its time step and its key codes) or the end line was expected)"},
    {"PressOfNoKey", headerTwo + "f 0.0166 d119\nf 0.0166 dd\nend 2\n", true,
     "has a damaged line 8 (a frame (\"f\", its time step and its key codes) or the end line was expected)"},
    {"PressInFormatOne", header + "f 0.0166 d119\nend 1\n", true,
     "has a damaged line 5 (a frame (\"f\", its time step and its key codes) or the end line was expected)"},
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
