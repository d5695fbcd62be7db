// Walk recordings: what the recorder writes reads back unchanged, and every broken file gets its reason.
#include "app/WalkRecorder.h"
#include "app/WalkRecording.h"
#include "level/LevelFile.h"
#include "level/LevelTexts.h"
#include "support/BuildPaths.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Checks the recorder and the reader of walks against each other and against texts written by
// hand. The recorded tests run a WalkRecorder into a ScratchFile, get the bytes back as a string
// and give them to WalkRecording::read, whose verdict, problem text and parsed fields are
// compared. The other texts are built from shared header strings by cutting, joining or swapping
// the format number, so a change to a header moves the line numbers in the expected messages. A
// recorder is used in a fixed order: open, writeHeader, each frame's events between beginFrame and
// endFrame, then finish.
std::string readFile(const std::string& path)
{
    // A file that cannot be opened gives an empty string and no error here; the test then fails
    // further on, where the reader answers "is empty".
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Owns a path, not an open file: nothing is created until a recorder writes there. The destructor
// removes the file also when a failed ASSERT leaves the test early, and unlinking a path that was
// never written does no harm, as its result is ignored.
class ScratchFile {
public:
    // The process id keeps test programs running side by side apart, the counter keeps the objects
    // of one process apart: in process 812 the first two paths end in 812-0 and 812-1.
    ScratchFile() : path("/tmp/walk-recording-" + std::to_string(getpid()) + "-" + std::to_string(counter++)) {}
    ~ScratchFile() { unlink(path.c_str()); }
    const std::string path;

private:
    static inline int counter = 0;
};

// The line end is part of the constant, so whatever is appended starts a new line. The codes are
// SDL key codes, which for plain characters are the character's own code: 119 is w, 13 is Return.
// As this is a bare pointer, one side of each + next to it has to be a std::string already.
const char* const keysLine = "keys forward=119 back=115 left=113 right=101 turn_left=97 turn_right=100 dismiss=13 "
                             "cast=108 end_light=107 quit=27\n";
const std::string header = std::string("dungeon-walk 1\nseed 7\nroute yes\n") + keysLine;
const std::string headerTwo = std::string("dungeon-walk 2\nseed 7\nroute yes\n") + keysLine + "level dungeon 0123456789abcdef\nrules open\n";
const std::string headerThreeToRules =
    std::string("dungeon-walk 3\nseed 7\nroute no\n") + keysLine + "level dungeon 0123456789abcdef\nrules walls\n";

// Three frames: awkward time steps and keys, as a live walk gives them.
const float timeSteps[] = {0.0f, 1.0f / 60.0f, 0.123456789f};

// Returns the file's text as it stands while the recorder still exists, so nothing done at the
// recorder's destruction can be part of it. The checks are EXPECTs because an ASSERT returns
// without a value, which a function returning a string does not allow.
std::string recordThreeFrames(const std::string& path, bool finished)
{
    WalkRecorder recorder;
    std::string problem;
    EXPECT_TRUE(recorder.open(path, false, problem)) << problem;
    game::KeyBindings keys;
    // Rebinding one action makes the header depend on the bindings passed in; the reading test
    // makes the same change to its expected keys.
    keys.key(level::Command::Forward) = SDLK_i;
    // The seed is above 2147483647, the largest signed 32-bit number, so it comes back right only
    // if it is written and read as unsigned.
    recorder.writeHeader(4000000000u, false, keys, "crypt", "00ff00ff00ff00ff",
                         game::WalkRules(game::WalkRules::Walls, game::WalkRules::Eased));
    // A frame without events, and with a time step of zero, is still a frame and has to get its
    // line.
    recorder.beginFrame(timeSteps[0]);
    recorder.endFrame();
    recorder.beginFrame(timeSteps[1]);
    // Press and release fall in the same frame, twice over: the events must be kept one by one in
    // their order, not as a state of the keys at the frame's end.
    recorder.keyPressed(SDLK_i);
    recorder.keyReleased(SDLK_i);
    recorder.keyPressed(SDLK_RETURN);
    recorder.keyReleased(SDLK_RETURN);
    recorder.endFrame();
    recorder.beginFrame(timeSteps[2]);
    recorder.keyPressed(SDLK_w);
    // The loss of focus stands between two key events, so its place among them is checked too. The
    // release after it is of a key that was never pressed, and is recorded all the same.
    recorder.focusLost();
    recorder.keyReleased(SDLK_F1);
    recorder.endFrame();
    if (finished) {
        // Finishing adds the end line with the count of frames. Without it the same three frames
        // read as CutShort instead of Whole.
        EXPECT_TRUE(recorder.finish(problem)) << problem;
    }
    // Every frame is in the file as soon as it ends, before the recording is finished.
    return readFile(path);
}

TEST(WalkRecording, WhatTheRecorderWritesReadsBackExactly)
{
    ScratchFile file;
    const std::string text = recordThreeFrames(file.path, true);
    // Fifteen characters take in the line end, so a format number that merely begins with 4, such
    // as 40, would not pass.
    EXPECT_EQ(text.substr(0, 15), "dungeon-walk 4\n");
    WalkRecording recording;
    ASSERT_EQ(recording.read(text), WalkRecording::Reading::Whole) << recording.problem << "\n" << text;
    EXPECT_EQ(recording.problem, "");
    EXPECT_EQ(recording.seed, 4000000000u);
    EXPECT_FALSE(recording.withRoute);
    EXPECT_EQ(recording.levelName, "crypt");
    EXPECT_EQ(recording.levelHash, "00ff00ff00ff00ff");
    game::KeyBindings expectedKeys;
    expectedKeys.key(level::Command::Forward) = SDLK_i;
    // Goes through every action, so the rebound key must arrive and the others must keep their
    // defaults.
    for (size_t action = 0; action < game::KeyBindings::actionCount; ++action)
        EXPECT_EQ(recording.keys.keys[action], expectedKeys.keys[action]) << action;
    // An ASSERT, since the lines below index frames 0 to 2 and must not run on a shorter list.
    ASSERT_EQ(recording.frames.size(), 3u);
    // Compared exactly, not nearly: a replay needs the very same floats. A float takes up to nine
    // significant digits to survive as text; 1/60 written with six, as 0.0166667, would read back
    // as another number.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(recording.frames[i].dt, timeSteps[i]) << i;
    EXPECT_EQ(recording.rules.kind, game::WalkRules::Walls);
    EXPECT_EQ(recording.rules.motion, game::WalkRules::Eased);
    // No header line names the revision. The reader takes it from the format number, and 4 means
    // Mended.
    EXPECT_EQ(recording.rules.revision, game::WalkRules::Mended);
    using E = WalkRecording::KeyEvent;
    EXPECT_EQ(recording.frames[0].events, std::vector<E>{});
    EXPECT_EQ(recording.frames[1].events,
              (std::vector<E>{{E::Press, SDLK_i}, {E::Release, SDLK_i}, {E::Press, SDLK_RETURN}, {E::Release, SDLK_RETURN}}));
    // A focus loss belongs to no key and carries 0. F1 has no character, so its SDL code is its
    // scancode with bit 30 set, 1073741882, which the text must hold in full.
    EXPECT_EQ(recording.frames[2].events, (std::vector<E>{{E::Press, SDLK_w}, {E::FocusLost, 0}, {E::Release, SDLK_F1}}));
}

// Recordings made before the walk rules existed: their walks were open, and their frames hold releases only.
TEST(WalkRecording, FormatOneReadsAsAnOpenWalkOfReleases)
{
    WalkRecording recording;
    // Set to the opposite of what is expected, so the test fails if reading format 1 merely leaves
    // the rules as they were.
    recording.rules = game::WalkRules(game::WalkRules::Walls, game::WalkRules::Eased);
    // A bare number is a release, and a plus sign before it is accepted: "+13" is the release of
    // Return.
    ASSERT_EQ(recording.read(std::string("dungeon-walk 1\nseed 9\nroute no\n") + keysLine + "f 0.5 119 +13\nend 1\n"),
              WalkRecording::Reading::Whole)
        << recording.problem;
    EXPECT_FALSE(recording.withRoute);
    EXPECT_EQ(recording.rules.kind, game::WalkRules::Open);
    EXPECT_EQ(recording.rules.motion, game::WalkRules::Linear);
    using E = WalkRecording::KeyEvent;
    ASSERT_EQ(recording.frames.size(), 1u);
    EXPECT_EQ(recording.frames[0].events, (std::vector<E>{{E::Release, SDLK_w}, {E::Release, SDLK_RETURN}}));

    for (const char* laterWord : {"d119", "lost"}) {
        EXPECT_EQ(recording.read(std::string("dungeon-walk 1\nseed 9\nroute no\n") + keysLine + "f 0.5 " + laterWord + "\nend 1\n"),
                  WalkRecording::Reading::Unusable)
            << laterWord;
        EXPECT_EQ(recording.problem,
                  "has a damaged line 5 (a frame (\"f\", its time step and its key codes) or the end line was expected)");
    }
}

// Walks recorded before eased steps moved linearly, whatever their rules, even read where an eased walk was read;
// those recorded before format 4 keep the original revision of the rules, whose header they share.
TEST(WalkRecording, FormatTwoReadsAsALinearWalkAndFormatThreeUnderTheOriginalRevision)
{
    WalkRecording recording;
    // The format 3 header with only its number changed to 4. Read first, it leaves Mended and
    // Eased in the object, which the two older texts read into it afterwards must replace.
    ASSERT_EQ(recording.read("dungeon-walk 4" + headerThreeToRules.substr(14) + "motion eased\nend 0\n"),
              WalkRecording::Reading::Whole)
        << recording.problem;
    EXPECT_EQ(recording.rules.revision, game::WalkRules::Mended);
    ASSERT_EQ(recording.read(headerThreeToRules + "motion eased\nend 0\n"), WalkRecording::Reading::Whole)
        << recording.problem;
    EXPECT_EQ(recording.rules.motion, game::WalkRules::Eased);
    EXPECT_EQ(recording.rules.revision, game::WalkRules::Original);
    // Cutting at the last "open" leaves a text ending in "rules ", which "walls" completes. No
    // motion line follows, so Linear has to come from the format alone.
    const std::string walls = headerTwo.substr(0, headerTwo.rfind("open")) + "walls\nf 0.5 d119\nend 1\n";
    ASSERT_EQ(recording.read(walls), WalkRecording::Reading::Whole) << recording.problem;
    EXPECT_EQ(recording.rules.kind, game::WalkRules::Walls);
    EXPECT_EQ(recording.rules.motion, game::WalkRules::Linear);
    EXPECT_EQ(recording.frames.size(), 1u);
}

TEST(WalkRecording, WalkThatEndedWithoutItsEndLineIsCutShortWithEveryFrameKept)
{
    ScratchFile file;
    // Passing false leaves out finish and nothing else, as when the program dies during a walk.
    const std::string text = recordThreeFrames(file.path, false);
    WalkRecording recording;
    EXPECT_EQ(recording.read(text), WalkRecording::Reading::CutShort);
    EXPECT_EQ(recording.problem, "is cut short after frame 3");
    EXPECT_EQ(recording.frames.size(), 3u);
}

TEST(WalkRecording, RecorderThatCannotWriteSaysWhy)
{
    WalkRecorder recorder;
    std::string problem;
    // The system's own reason goes into the problem text and the path does not, so the caller has
    // to name the file.
    EXPECT_FALSE(recorder.open("/nonexistent-directory/walk.rec", false, problem));
    EXPECT_EQ(problem, "No such file or directory");

    // A full disk shows at once, when the first line is flushed, before any of the walk is played.
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    // The same recorder is opened again after a failure, so a failed open must not leave it unable
    // to try another path.
    EXPECT_FALSE(recorder.open("/dev/full", false, problem));
    EXPECT_EQ(problem, "No space left on device");
    EXPECT_TRUE(recorder.finish(problem)) << "nothing was opened that could be finished";
}

// One row of the table: a text, the verdict on it, the exact reason, and how many frames were read
// before the fault. Frames are kept with an Unusable verdict too: one good frame followed by a bad
// line leaves 1.
struct BrokenCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits, as GoogleTest refuses spaces and punctuation there.
    const char* name;
    // A std::string and not a char pointer, because a text may hold zero bytes. ModelFile gives
    // its length of 8 explicitly for the same reason: without it the string would end after its
    // first byte.
    std::string text;
    WalkRecording::Reading reading;
    std::string problem;
    size_t framesKept;
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of BrokenCase.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* out)
{
    *out << c.name;
}

class BrokenRecordings : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenRecordings, EachGetsItsReason)
{
    const BrokenCase& c = GetParam();
    WalkRecording recording;
    // All three are EXPECTs, so a wrong verdict is reported together with the reason and the frame
    // count that came with it.
    EXPECT_EQ(recording.read(c.text), c.reading);
    EXPECT_EQ(recording.problem, c.problem);
    EXPECT_EQ(recording.frames.size(), c.framesKept);
}

const std::string whole = std::string(header) + "f 0.5\nf 0.25 119\nend 2\n";
// Built once at start-up. Cutting it at the last "f " removes the 60th frame and the end line
// cleanly at a line's edge, so 59 frames are kept and only the missing end shows the cut.
const std::string sixtyFrames = [] {
    std::string text = header;
    for (int i = 0; i < 60; ++i)
        text += "f 0.016666668 13\n";
    return text + "end 60\n";
}();

const BrokenCase brokenCases[] = {
    {"Whole", whole, WalkRecording::Reading::Whole, "", 2},
    {"Empty", "", WalkRecording::Reading::Unusable, "is empty", 0},
    {"NotARecording", "P6\n1280 800\n255\n", WalkRecording::Reading::Unusable, "is not a walk recording", 0},
    {"NotARecordingThoughItBeginsAlike", "dungeon-walker 1\n", WalkRecording::Reading::Unusable,
     "is not a walk recording", 0},
    {"ModelFile", std::string("\x01\x00\x00\x00gold", 8), WalkRecording::Reading::Unusable, "is not a walk recording",
     0},
    {"FutureVersion", "dungeon-walk 5\nseed 7\nsomething new\n", WalkRecording::Reading::Unusable,
     "is of walk recording format 5, newer than the format 4 this program reads", 0},
    {"LevelLineMissing", "dungeon-walk 2" + std::string(header).substr(14) + "f 0.5\nend 1\n",
     WalkRecording::Reading::Unusable,
     "has a damaged line 5 (\"level\", the level's name and its text's hash was expected)", 0},
    {"LevelHashCut", "dungeon-walk 2" + std::string(header).substr(14) + "level dungeon 0123\nend 0\n",
     WalkRecording::Reading::Unusable,
     "has a damaged line 5 (\"level\", the level's name and its text's hash was expected)", 0},
    {"CutInTheLevelLine", "dungeon-walk 2" + std::string(header).substr(14) + "level dun",
     WalkRecording::Reading::Unusable, "is cut short in its header", 0},
    {"FarFutureVersion", "dungeon-walk 123456789012345678901234567890\n", WalkRecording::Reading::Unusable,
     "has a damaged line 1 (\"dungeon-walk\" and a format number was expected)", 0},
    {"VersionZero", "dungeon-walk 0\n", WalkRecording::Reading::Unusable,
     "has a damaged line 1 (\"dungeon-walk\" and a format number was expected)", 0},
    {"CutInTheFirstWord", "dungeon-wa", WalkRecording::Reading::Unusable, "is cut short in its first line", 0},
    {"CutInTheFirstLine", "dungeon-walk 1", WalkRecording::Reading::Unusable, "is cut short in its header", 0},
    {"CutBeforeTheRulesLine", "dungeon-walk 2\nseed 7\nroute yes\n" + std::string(keysLine) + "level dungeon 0123456789abcdef\n",
     WalkRecording::Reading::Unusable, "is cut short in its header", 0},
    {"RulesLineMissing", "dungeon-walk 2\nseed 7\nroute yes\n" + std::string(keysLine) + "level dungeon 0123456789abcdef\n"
         "f 0.5\nend 1\n",
     WalkRecording::Reading::Unusable, "has a damaged line 6 (\"rules open\" or \"rules walls\" was expected)", 0},
    {"RulesUnknown", "dungeon-walk 2\nseed 7\nroute yes\n" + std::string(keysLine) + "level dungeon 0123456789abcdef\n"
         "rules ice\nend 0\n",
     WalkRecording::Reading::Unusable, "has a damaged line 6 (\"rules open\" or \"rules walls\" was expected)", 0},
    {"RulesTwice", "dungeon-walk 2\nseed 7\nroute yes\n" + std::string(keysLine) + "level dungeon 0123456789abcdef\n"
         "rules walls walls\nend 0\n",
     WalkRecording::Reading::Unusable, "has a damaged line 6 (\"rules open\" or \"rules walls\" was expected)", 0},
    {"FormatThreeWithItsMotion", headerThreeToRules + "motion linear\nf 0.5 d119\nend 1\n",
     WalkRecording::Reading::Whole, "", 1},
    {"CutBeforeTheMotionLine", headerThreeToRules, WalkRecording::Reading::Unusable, "is cut short in its header", 0},
    {"MotionLineMissing", headerThreeToRules + "f 0.5\nend 1\n", WalkRecording::Reading::Unusable,
     "has a damaged line 7 (\"motion linear\" or \"motion eased\" was expected)", 0},
    {"MotionUnknown", headerThreeToRules + "motion smooth\nend 0\n", WalkRecording::Reading::Unusable,
     "has a damaged line 7 (\"motion linear\" or \"motion eased\" was expected)", 0},
    {"MotionTwice", headerThreeToRules + "motion eased eased\nend 0\n", WalkRecording::Reading::Unusable,
     "has a damaged line 7 (\"motion linear\" or \"motion eased\" was expected)", 0},
    {"MotionInUpperCase", headerThreeToRules + "motion EASED\nend 0\n", WalkRecording::Reading::Unusable,
     "has a damaged line 7 (\"motion linear\" or \"motion eased\" was expected)", 0},
    // Format 2 had no motion line, so one there is a damaged frame.
    {"MotionLineInFormatTwo", headerTwo + "motion eased\nend 0\n", WalkRecording::Reading::Unusable,
     "has a damaged line 7 (a frame (\"f\", its time step and its key codes) or the end line was expected)", 0},
    {"PressWithoutKey", headerTwo + "f 0.5 d\n", WalkRecording::Reading::Unusable,
     "has a damaged line 7 (a frame (\"f\", its time step and its key codes) or the end line was expected)", 0},
    {"PressOfNoNumber", headerTwo + "f 0.5 dw\n", WalkRecording::Reading::Unusable,
     "has a damaged line 7 (a frame (\"f\", its time step and its key codes) or the end line was expected)", 0},
    {"FocusLossWithAKey", headerTwo + "f 0.5 lost13\n", WalkRecording::Reading::Unusable,
     "has a damaged line 7 (a frame (\"f\", its time step and its key codes) or the end line was expected)", 0},
    {"PressesAndFocusLoss", headerTwo + "f 0.5 d119 lost 119 d-5\nend 1\n", WalkRecording::Reading::Whole, "", 1},
    {"CutInTheHeader", std::string(header).substr(0, 40), WalkRecording::Reading::Unusable,
     "is cut short in its header", 0},
    {"CutAfterTheHeader", header, WalkRecording::Reading::CutShort, "is cut short after frame 0", 0},
    {"CutMidFrameLine", whole.substr(0, whole.rfind("119") + 1), WalkRecording::Reading::CutShort,
     "is cut short after frame 1", 1},
    {"CutMidEndLine", whole.substr(0, whole.size() - 1), WalkRecording::Reading::CutShort,
     "is cut short after frame 2", 2},
    {"CutBetweenLines", sixtyFrames.substr(0, sixtyFrames.rfind("f ")), WalkRecording::Reading::CutShort,
     "is cut short after frame 59", 59},
    {"BadSeed", "dungeon-walk 1\nseed -3\nroute yes\nkeys\n", WalkRecording::Reading::Unusable,
     "has a damaged line 2 (\"seed\" and a whole number was expected)", 0},
    {"BadRoute", "dungeon-walk 1\nseed 3\nroute maybe\nkeys\n", WalkRecording::Reading::Unusable,
     "has a damaged line 3 (\"route yes\" or \"route no\" was expected)", 0},
    {"KeysMissingAnAction", "dungeon-walk 1\nseed 3\nroute no\nkeys forward=1\nend 0\n",
     WalkRecording::Reading::Unusable, "has a damaged line 4 (\"keys\" and every action's key code was expected)", 0},
    {"FrameWithoutTimeStep", std::string(header) + "f 0.5\nf\nend 2\n", WalkRecording::Reading::Unusable,
     "has a damaged line 6 (a frame (\"f\", its time step and its key codes) or the end line was expected)", 1},
    {"NegativeTimeStep", std::string(header) + "f -0.5\n", WalkRecording::Reading::Unusable,
     "has a damaged line 5 (a frame (\"f\", its time step and its key codes) or the end line was expected)", 0},
    {"TimeStepThatIsNoNumber", std::string(header) + "f nan\n", WalkRecording::Reading::Unusable,
     "has a damaged line 5 (a frame (\"f\", its time step and its key codes) or the end line was expected)", 0},
    {"KeyThatIsNoNumber", std::string(header) + "f 0.5 w\n", WalkRecording::Reading::Unusable,
     "has a damaged line 5 (a frame (\"f\", its time step and its key codes) or the end line was expected)", 0},
    {"EndCountsOtherFrames", std::string(header) + "f 0.5\nend 3\n", WalkRecording::Reading::Unusable,
     "has a damaged line 6 (\"end 1\", the number of frames before it, was expected)", 1},
    {"MoreAfterTheEnd", whole + "f 0.5\n", WalkRecording::Reading::Unusable, "goes on after its end line, line 7", 2},
    {"UnfinishedLineAfterTheEnd", whole + "f 0", WalkRecording::Reading::Unusable,
     "goes on after its end line, line 7", 2},
};

// Takes the rows from the table, so a new case needs only a new row. The lambda names each test
// after its row, which lets one be run alone by a filter, as
// Texts/BrokenRecordings.EachGetsItsReason/Empty.
INSTANTIATE_TEST_SUITE_P(Texts, BrokenRecordings, testing::ValuesIn(brokenCases),
                         [](const testing::TestParamInfo<BrokenCase>& test) { return std::string(test.param.name); });

// A walk replays only on the level it was played on; one made before levels were files only on the built-in level.
TEST(WalkRecording, ReplaysOnlyOnTheLevelItWasRecordedOn)
{
    WalkRecording recording;
    ASSERT_EQ(recording.read("dungeon-walk 2" + std::string(header).substr(14) + "level crypt 00ff00ff00ff00ff\nrules open\nend 0\n"),
              WalkRecording::Reading::Whole)
        << recording.problem;
    // An empty answer means the walk may be replayed; anything else is the reason it may not.
    EXPECT_EQ(recording.levelProblem("crypt", "00ff00ff00ff00ff"), "");
    // The name agrees and the hashes differ in their last digit alone, f against e: the text
    // decides, not the name.
    EXPECT_EQ(recording.levelProblem("crypt", "00ff00ff00ff00fe"),
              "was recorded on the level \"crypt\" with text hash 00ff00ff00ff00ff, not on \"crypt\" with text hash "
              "00ff00ff00ff00fe; replay it with the level it was recorded on");
    // The other way round, the same text under another name is refused too. Only the refusal is
    // checked here, not its wording.
    EXPECT_NE(recording.levelProblem("dungeon", "00ff00ff00ff00ff"), "");

    // Format 1 keeps no hash: a level called "dungeon" is the built-in one only with the built-in level's text.
    WalkRecording old;
    ASSERT_EQ(old.read(whole), WalkRecording::Reading::Whole) << old.problem;
    // Format 1 has no level line, so the reader holds such a walk against a fixed name, "dungeon",
    // and this fixed hash.
    EXPECT_EQ(old.levelProblem("dungeon", WalkRecording::formatOneLevelHash), "");
    EXPECT_EQ(old.levelProblem("dungeon", "0123456789abcdef"),
              "is of format 1, which keeps no level hash, and was recorded on the built-in level, whose text hash is "
              "1048a4b6cc204038, not on this \"dungeon\" with text hash 0123456789abcdef; replay it on the built-in "
              "level as the program ships it");
    // With the right hash but another name, the answer speaks of the name alone and tells the user
    // to leave out the option that chose the level.
    EXPECT_EQ(old.levelProblem("crypt", WalkRecording::formatOneLevelHash),
              "was recorded on the built-in level \"dungeon\", not on \"crypt\"; replay it without --level");
}

// Walks of format 1 were made on the built-in level as it ships. A change to its text, even one that leaves every
// frame as it is, refuses them from then on; this fails first, so that the change is made knowingly.
TEST(WalkRecording, FormatOneWalksWereMadeOnTheShippedBuiltInLevel)
{
    std::ifstream file(std::string(DUNGEON_RUN_DIR) + "/" + level::LevelFile::builtInPath, std::ios::binary);
    // The parentheses round the first argument are needed: without them the line would declare a
    // function instead of a string.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that could not be opened gives an empty text. Stopping here keeps that from looking
    // like a changed level.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(level::LevelFile::hashText(text), WalkRecording::formatOneLevelHash);
}

// The level's name in a recording is a word of the file, which may hold what a terminal acts on.
TEST(WalkRecording, NamesInItsLinesReachTheTerminalEscaped)
{
    WalkRecording recording;
    // The name holds control characters but no space, so it is still one word and the line is
    // whole. The reader accepts it as it is; the escaping is done when the message is made.
    ASSERT_EQ(recording.read("dungeon-walk 2" + std::string(header).substr(14) +
                             "level \x1b]0;owned\x07\x1b[2J 00ff00ff00ff00ff\nrules open\nend 0\n"),
              WalkRecording::Reading::Whole)
        << recording.problem;
    // Both names are escaped, the recorded one and the one passed in. The doubled backslashes
    // expect four visible characters, such as \x07, in place of the control byte.
    EXPECT_EQ(recording.levelProblem("dungeon\x07", "0123456789abcdef"),
              "was recorded on the level \"\\x1b]0;owned\\x07\\x1b[2J\" with text hash 00ff00ff00ff00ff, not on "
              "\"dungeon\\x07\" with text hash 0123456789abcdef; replay it with the level it was recorded on");
}

// A level without a level entry takes its file's name, written in the characters a recording keeps as one word, so
// that a walk on it replays on it whatever the file is called.
TEST(WalkRecording, ALevelNamedByItsFileReplaysOnItWhateverTheFileIsCalled)
{
    // Cuts off the first line of the start text, up to and including its line end, so that the
    // level has no name of its own.
    const std::string withoutName = leveltexts::withStart("").substr(leveltexts::withStart("").find('\n') + 1);
    // File names with the level names expected of them. Directories are dropped and the rest ends
    // at its first dot, so "crypt.v2.lua" gives "crypt"; with nothing left before the dot the name
    // is "level". Each byte that is not kept becomes an underscore: the two-byte letter in the
    // second name gives two, and in the last the tab gives one, the escape and the bracket two
    // more.
    const std::pair<const char*, const char*> files[] = {
        {"my level.lua", "my_level"}, {"levels/h\xc3\xb6hle.lua", "h__hle"}, {"dir.d/.lua", "level"},
        {"crypt.v2.lua", "crypt"},    {"a\tb\x1b[2J.lua", "a_b__2J"},
    };
    for (const auto& [file, name] : files) {
        level::LevelDescription level;
        std::vector<std::string> errors;
        ASSERT_TRUE(level::LevelFile::readText(file, withoutName, level, errors)) << errors.front();
        EXPECT_EQ(level.name, name);
        // Made anew in each round, so every name gets its own file. Declared before the recorder,
        // it is destroyed after it, and the file is removed only once the recorder is gone.
        ScratchFile recorded;
        WalkRecorder recorder;
        std::string problem;
        ASSERT_TRUE(recorder.open(recorded.path, false, problem)) << problem;
        recorder.writeHeader(7, true, game::KeyBindings(), level.name, level.textHash, game::WalkRules());
        EXPECT_TRUE(recorder.finish(problem)) << problem;
        WalkRecording recording;
        ASSERT_EQ(recording.read(readFile(recorded.path)), WalkRecording::Reading::Whole) << recording.problem;
        // The name has gone through the file and back. Had it kept a space or a tab, the level
        // line would have had a word too many and the reading above would have failed.
        EXPECT_EQ(recording.levelProblem(level.name, level.textHash), "") << file;
    }
}

}
