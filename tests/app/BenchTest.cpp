// The bench tool runs and its numbers hang together; what a frame costs is the bench's business, not a test's.
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>
#include <regex>

namespace {

double meanOf(const std::string& json, const std::string& name)
{
    const std::regex entry("\"" + name + "\": \\{\"count\": [0-9]+, \"mean_ms\": ([0-9.]+)");
    std::smatch match;
    if (!std::regex_search(json, match, entry))
        return -1;
    return std::stod(match[1]);
}

} // namespace

TEST(Bench, PartsAddUpToNoMoreThanTheWhole)
{
    ProgramRunner bench(runTreePath("dungeon-bench"), DUNGEON_RUN_DIR, {"--frames", "30", "--json"});
    const ProgramResult result = bench.run(900.0);
    ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
    const std::string& json = result.out;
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
}
