// The bench tool runs and its numbers hang together; what a frame costs is the bench's business, not a test's.
#include "support/BuildPaths.h"
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

double meanOf(const std::string& json, const std::string& name)
{
    const std::regex entry("\"" + name + "\": \\{\"count\": [0-9]+, \"mean_ms\": ([0-9.]+)");
    std::smatch match;
    if (!std::regex_search(json, match, entry))
        return -1;
    return std::stod(match[1]);
}

struct Window {
    long first;
    long last;
    std::string text;
};

std::vector<Window> windowsOf(const std::string& json, const std::string& key)
{
    const size_t at = json.find("\"" + key + "\":");
    if (at == std::string::npos)
        return {};
    // A list of windows ends at its bracket, a single window at its brace.
    const size_t value = json.find_first_not_of(' ', at + key.size() + 3);
    const size_t end = json[value] == '[' ? json.find(']', at) : json.find('}', at);
    const std::string part = json.substr(at, end - at + 1);
    const std::regex entry("\\{\"first_frame\": ([0-9]+), \"last_frame\": ([0-9]+)[^}]*\\}");
    std::vector<Window> windows;
    for (std::sregex_iterator it(part.begin(), part.end(), entry), none; it != none; ++it)
        windows.push_back({std::stol((*it)[1]), std::stol((*it)[2]), (*it)[0]});
    return windows;
}

// One short run of the bench, whose report each test reads for its own part: the run is the costly half.
class Bench : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ProgramRunner bench(runTreePath("dungeon-bench"), DUNGEON_RUN_DIR, {"--frames", "30", "--json"});
        run = std::make_unique<ProgramResult>(bench.run(900.0));
    }
    static void TearDownTestSuite() { run.reset(); }

    static std::unique_ptr<ProgramResult> run;
};

std::unique_ptr<ProgramResult> Bench::run;

} // namespace

TEST_F(Bench, PartsAddUpToNoMoreThanTheWhole)
{
    ASSERT_EQ(run->exitStatus, 0) << run->out << run->err;
    const std::string& json = run->out;
    ASSERT_EQ(json.front(), '{') << json;
    EXPECT_NE(json.find("\"frames\": 29,"), std::string::npos) << json;

    const double frame = meanOf(json, "frame_passes_timed");
    ASSERT_GT(frame, 0.0) << json;
    EXPECT_GT(meanOf(json, "frame"), 0.0) << json;
    double passes = 0;
    for (const char* pass : {"shadow faces", "lit", "billboards", "bright", "blurs", "composite", "overlay"}) {
        const double mean = meanOf(json, pass);
        ASSERT_GE(mean, 0.0) << pass << "\n" << json;
        passes += mean;
    }
    // The passes run one after another inside the frame that timed them; a little slack covers the timers.
    EXPECT_LE(passes, frame * 1.1 + 1.0) << json;
    EXPECT_LE(meanOf(json, "cpu_updates"), frame) << json;
    EXPECT_GT(meanOf(json, "floor_clear_and_swap"), 0.0) << json;
    EXPECT_GT(meanOf(json, "floor_pass_through"), 0.0) << json;
    EXPECT_GT(meanOf(json, "floor_quad_passes"), 0.0) << json;
    // The route's sound is mixed beside its frames, so its time is there to report.
    std::smatch mixer;
    ASSERT_TRUE(std::regex_search(json, mixer, std::regex("\"mixer_ms_per_route_second\": ([0-9.]+),"))) << json;
    EXPECT_GT(std::stod(mixer[1]), 0.0) << json;
}

TEST_F(Bench, DrawsOfEachPassAreCountedFromTheFrames)
{
    ASSERT_EQ(run->exitStatus, 0) << run->out << run->err;
    const std::string& json = run->out;
    const size_t at = json.find("\"draws_per_pass\"");
    ASSERT_NE(at, std::string::npos) << json;
    const std::string draws = json.substr(at, json.find('}', json.find("\"overlay\"", at)) - at + 1);
    const auto drawsOf = [&](const std::string& pass) {
        const std::regex entry("\"" + pass + "\": \\{\"median\": ([0-9.]+), \"max\": ([0-9]+)\\}");
        std::smatch match;
        if (!std::regex_search(draws, match, entry))
            return std::make_pair(-1.0, -1.0);
        return std::make_pair(std::stod(match[1]), std::stod(match[2]));
    };
    // The glow's steps draw one quad each, whatever the scene holds.
    EXPECT_EQ(drawsOf("bright"), std::make_pair(1.0, 1.0)) << draws;
    EXPECT_EQ(drawsOf("blurs"), std::make_pair(2.0, 2.0)) << draws;
    EXPECT_EQ(drawsOf("composite"), std::make_pair(1.0, 1.0)) << draws;
    // The level's 171 meshes, of which the faces and the lit pass draw only some. The faces draw in the first frame,
    // before those the bench counts, and then keep what they hold while the torch and the stone stand still.
    const auto shadow = drawsOf("shadow faces");
    const auto lit = drawsOf("lit");
    EXPECT_GE(shadow.first, 0.0) << draws;
    EXPECT_LE(shadow.first, shadow.second) << draws;
    EXPECT_LT(shadow.second, 6.0 * 171.0) << draws;
    EXPECT_GT(lit.first, 0.0) << draws;
    EXPECT_LE(lit.first, lit.second) << draws;
    EXPECT_LT(lit.second, 171.0) << draws;

    const std::vector<Window> windows = windowsOf(json, "windows_over_quad_floor");
    EXPECT_FALSE(windows.empty()) << json;
    for (const Window& w : windows)
        EXPECT_NE(w.text.find("\"floor_median_ms\""), std::string::npos) << w.text;
}

TEST_F(Bench, WindowsCoverTheRouteAndTheHeaviestIsOneOfThem)
{
    ASSERT_EQ(run->exitStatus, 0) << run->out << run->err;
    const std::string& json = run->out;

    // Frame 0, the first frame, is start-up's; the windows take every frame after it, once, in order.
    const std::vector<Window> windows = windowsOf(json, "windows");
    ASSERT_FALSE(windows.empty()) << json;
    EXPECT_EQ(windows.front().first, 1) << json;
    EXPECT_EQ(windows.back().last, 29) << json;
    for (size_t i = 1; i < windows.size(); ++i)
        EXPECT_EQ(windows[i].first, windows[i - 1].last + 1) << json;
    const std::vector<Window> heaviest = windowsOf(json, "heaviest_window");
    ASSERT_EQ(heaviest.size(), 1u) << json;
    bool found = false;
    for (const Window& w : windows)
        found = found || w.text == heaviest.front().text;
    EXPECT_TRUE(found) << json;

    // The same route once more on two rasteriser threads, with its own floor.
    const size_t twoThreads = json.find("\"two_threads\"");
    ASSERT_NE(twoThreads, std::string::npos) << json;
    EXPECT_GT(meanOf(json.substr(twoThreads), "frame"), 0.0) << json;
    EXPECT_GT(meanOf(json.substr(twoThreads), "floor_pass_through"), 0.0) << json;
}
