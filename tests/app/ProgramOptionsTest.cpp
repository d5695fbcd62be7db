// The program's options as a user meets them: help, mistakes, and a walk of one's own that is recorded, screenshot
// and filmed again.
#include "support/BuildPaths.h"
#include "app/WalkRecording.h"

#include "RunTreeCopy.h"
#include "support/PictureFiles.h"
#include "support/ProgramRunner.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace {

// Handed to each run and each wait separately, so it limits one step and not a whole test.
const double runTimeout = 300.0;

TEST(ProgramOptions, HelpListsTheOptionsOnStandardOutput)
{
    ProgramRunner program(runTreePath("dungeon"), DUNGEON_RUN_DIR, {"--help"});
    const ProgramResult result = program.run(runTimeout);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    // Each option is looked for as a substring, so the wording and layout around it may change
    // freely, but the FILE placeholder must stay beside --record.
    for (const char* option : {"--no-route", "--record FILE", "--help"})
        EXPECT_NE(result.out.find(option), std::string::npos) << option << " in:\n" << result.out;
    // The test cannot see windows itself; it takes the GL_VERSION text in the output as the sign
    // that one was opened.
    EXPECT_EQ(result.out.find("GL_VERSION"), std::string::npos) << "a window was opened";
}

// One faulty command line. The name becomes part of the test's name, and err is compared whole,
// with its final newline.
struct MistakeCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string err;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MistakeCase; without it a failing case would be printed as raw bytes.
void PrintTo(const MistakeCase& c, std::ostream* out)
{
    *out << c.name;
}

class ProgramMistakes : public testing::TestWithParam<MistakeCase> {};

TEST_P(ProgramMistakes, AreNamedInOneLineBeforeAnyWindowOpens)
{
    const MistakeCase& c = GetParam();
    ProgramRunner program(runTreePath("dungeon"), DUNGEON_RUN_DIR, c.arguments);
    const ProgramResult result = program.run(runTimeout);
    EXPECT_EQ(result.exitStatus, c.status);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
}

// Status 2 goes with arguments that cannot be parsed, status 1 with a well-formed command line
// whose file cannot be written. The last case relies on /nonexistent being absent on the machine.
const MistakeCase mistakeCases[] = {
    {"UnknownOption", {"--fly"}, 2, "dungeon: The following argument was not expected: --fly (see dungeon --help)\n"},
    {"RecordWithoutItsFile", {"--record"}, 2, "dungeon: --record: 1 required FILE missing (see dungeon --help)\n"},
    {"RecordIntoAMissingDirectory", {"--record", "/nonexistent/walk.rec"}, 1,
     "dungeon: cannot write /nonexistent/walk.rec: No such file or directory\n"},
};

// GoogleTest accepts only unique names of letters, digits and underscores here, which binds the
// name of each new case.
INSTANTIATE_TEST_SUITE_P(Arguments, ProgramMistakes, testing::ValuesIn(mistakeCases),
                         [](const testing::TestParamInfo<MistakeCase>& test) { return std::string(test.param.name); });

TEST(ProgramOptions, OwnWalkWithRebindingIsRecordedScreenshotAndFilmedFrameForFrame)
{
    // A copy, because the test rewrites the script and the program leaves its recording and
    // screenshots there. It must outlive both runs, since the film reads walk.rec from it.
    RunTreeCopy tree(DUNGEON_RUN_DIR);
    tree.replace("assets/lua/sample_script.lua", std::string("keys = { forward = 'i' }\n"));
    ProgramRunner program(runTreePath("dungeon"), tree.directory(), {"--no-route", "--record", "walk.rec"});
    program.start();
    const unsigned long window = program.waitForWindow("Hello GL", runTimeout);
    ASSERT_NE(window, 0u);
    // Keys sent while the scene starts would all reach its first frame; a screenshot shows the frames run.
    const std::string saved = "Screenshot saved as ";
    program.sendKey(window, "F12");
    ASSERT_TRUE(program.waitForOutput(saved, runTimeout));
    program.sendKey(window, "i");
    // Time for the step to move the eye, which the comparison of the two screenshots below depends
    // on.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    program.sendKey(window, "w");
    program.sendKey(window, "F12");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    program.sendKey(window, "Escape");
    const ProgramResult result = program.wait(runTimeout);
    ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
    EXPECT_EQ(result.err, "\n");

    // A line for each says where the screenshot went, under the working directory, and which frame of the walk at
    // which time it shows.
    std::vector<Picture> screenshots;
    // Runs parallel to screenshots and shotTimes: the same index means the same output line.
    std::vector<long> shotFrames;
    std::vector<std::string> shotTimes;
    for (size_t line = result.out.find(saved); line != std::string::npos; line = result.out.find(saved, line + 1)) {
        const size_t start = line + saved.size();
        // If the last line has no newline, find gives npos and the length is still large enough
        // for substr to take all the rest.
        const std::string rest = result.out.substr(start, result.out.find('\n', start) - start);
        char name[256] = {};
        long frame = 0;
        char time[32] = {};
        // The widths 255 and 31 leave room for the terminating zero. From "screenshots/a.png
        // (frame 12, 0.200 s)" come the path, 12 and the text "0.200"; a path with a space in it
        // would fail to match.
        ASSERT_EQ(sscanf(rest.c_str(), "%255s (frame %ld, %31[0-9.] s)", name, &frame, time), 3) << rest;
        EXPECT_EQ(std::string(name).rfind("screenshots/", 0), 0u) << name;
        screenshots.push_back(loadPicture(tree.directory() + "/" + name));
        shotFrames.push_back(frame);
        shotTimes.push_back(time);
        ASSERT_EQ(screenshots.back().width, 1280) << name;
        ASSERT_EQ(screenshots.back().height, 800);
        saveArtefact(screenshots.back(), "own_walk_screenshot_" + std::to_string(screenshots.size()));
    }
    // Stops the test here, as the lines below index both entries.
    ASSERT_EQ(screenshots.size(), 2u) << result.out;
    EXPECT_LT(shotFrames[0], shotFrames[1]);
    // The step with i took the eye forward between the two.
    EXPECT_GT(differingPixels(screenshots[0], screenshots[1]), 10000u);

    WalkRecording recording;
    ASSERT_EQ(recording.read(readFile(tree.directory() + "/walk.rec")), WalkRecording::Reading::Whole)
        << recording.problem;
    EXPECT_FALSE(recording.withRoute);
    EXPECT_EQ(recording.keys.key(level::Command::Forward), SDLK_i);
    EXPECT_EQ(recording.rules.kind, game::WalkRules::Walls);
    EXPECT_EQ(recording.rules.motion, game::WalkRules::Eased);
    std::vector<int32_t> pressed;
    std::vector<int32_t> released;
    for (const WalkRecording::Frame& frame : recording.frames) {
        for (const WalkRecording::KeyEvent& event : frame.events)
            (event.kind == WalkRecording::KeyEvent::Press ? pressed : released).push_back(event.key);
    }
    // F12 is the program's own and never reaches the scene.
    EXPECT_EQ(released, (std::vector<int32_t>{SDLK_i, SDLK_w, SDLK_ESCAPE}));
    // Holds only if the keys went down in the order they came up, each as often as it was
    // released.
    EXPECT_EQ(pressed, released);

    // The replay starts from the recording's keys, whatever the script says by then.
    tree.replace("assets/lua/sample_script.lua", std::string("print('changed since')\n"));
    // With --every 1 each frame gets its picture, so whichever frame a screenshot names can be
    // looked up.
    ProgramRunner film(runTreePath("dungeon-film"), tree.directory(), {"--replay", "walk.rec", "--every", "1"});
    const ProgramResult filmed = film.run(runTimeout);
    ASSERT_EQ(filmed.exitStatus, 0) << filmed.out << filmed.err;
    // The frame that the line names is the screenshot, and the line's time is the replay's at that frame.
    for (size_t shot = 0; shot < screenshots.size(); ++shot) {
        // Frames count from 1, while recording.frames counts from 0: frame 3 is frame_000003.png
        // and its time is the sum of dt at indices 0, 1 and 2. The two assertions keep that sum
        // inside the vector.
        const long n = shotFrames[shot];
        ASSERT_GE(n, 1);
        ASSERT_LE(static_cast<size_t>(n), recording.frames.size());
        char frame[64];
        snprintf(frame, sizeof frame, "/film/frame_%06ld.png", n);
        EXPECT_EQ(differingPixels(loadPicture(tree.directory() + frame), screenshots[shot]), 0u) << frame;
        double seconds = 0.0;
        for (long k = 0; k < n; ++k)
            seconds += recording.frames[static_cast<size_t>(k)].dt;
        char time[32];
        snprintf(time, sizeof time, "%.3f", seconds);
        // Compared as text with three decimals, so differences that vanish in rounding do not
        // count: 0.0499 and 0.05 both give 0.050.
        EXPECT_EQ(shotTimes[shot], time) << "frame " << n;
    }
}

}
