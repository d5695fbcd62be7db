// The page's address options: what is taken, what is passed over, and what stops the page.
#include "PageOptions.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Runs argument lists through parsePageOptions and checks the options, the refused argument and
// the ignored ones. This struct holds one call's outcome as owned strings, so a test can inspect
// it after the argument buffers inside parse are gone. Each test builds its own through parse, so
// no state passes between them.
struct Parsed {
    bool understood;
    PageOptions options;
    std::string rejected;
    std::vector<std::string> ignored;
};

Parsed parse(std::vector<std::string> arguments)
{
    // Fills the program-name slot, argv[0]; the expected ignored lists never contain it. It goes
    // in before any pointer is taken, because inserting can move the strings and leave earlier
    // pointers dangling.
    arguments.insert(arguments.begin(), "dungeon");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(&argument[0]);
    Parsed parsed;
    const char* rejected = nullptr;
    std::vector<const char*> ignored;
    parsed.understood = parsePageOptions(static_cast<int>(argv.size()), argv.data(), parsed.options, rejected, ignored);
    // Building a std::string from a null pointer is undefined, so null becomes "", which here
    // means that nothing was refused.
    parsed.rejected = rejected != nullptr ? rejected : "";
    parsed.ignored.assign(ignored.begin(), ignored.end());
    return parsed;
}

} // namespace

TEST(PageOptions, KnownOptionsAreTaken)
{
    // The seed is 2^32 - 1, the largest a 32-bit unsigned holds; one more is among the refused
    // values below.
    const Parsed parsed = parse({"dt=0.1", "seed=4294967295", "stop=10.5", "route=0"});
    ASSERT_TRUE(parsed.understood);
    EXPECT_FLOAT_EQ(parsed.options.fixedStep, 0.1f);
    EXPECT_TRUE(parsed.options.seeded);
    EXPECT_EQ(parsed.options.seed, 4294967295u);
    EXPECT_FLOAT_EQ(parsed.options.stopAfter, 10.5f);
    EXPECT_FALSE(parsed.options.withRoute);
    EXPECT_TRUE(parsed.ignored.empty());
}

TEST(PageOptions, NoOptionsWalkTheRouteAtMeasuredTime)
{
    const Parsed parsed = parse({});
    ASSERT_TRUE(parsed.understood);
    // Zero marks an option that was not given. The arguments dt=0 and stop=0 are refused below, so
    // neither can ask for it outright.
    EXPECT_EQ(parsed.options.fixedStep, 0.0f);
    EXPECT_FALSE(parsed.options.seeded);
    EXPECT_EQ(parsed.options.stopAfter, 0.0f);
    EXPECT_TRUE(parsed.options.withRoute);
    EXPECT_EQ(parsed.rejected, "");
}

TEST(PageOptions, UnknownNamesArePassedOverEachOnce)
{
    // Names that only start like a known one, bare words, empty names and repeats are all someone else's.
    const Parsed parsed = parse({"utm_source=newsletter", "dtx=1", "dt=0.5", "fbclid", "=3", "utm_source=newsletter",
                                 "DT=2", "route"});
    ASSERT_TRUE(parsed.understood);
    EXPECT_FLOAT_EQ(parsed.options.fixedStep, 0.5f);
    // Order and repeats both count: utm_source stands here twice because it was passed twice.
    const std::vector<std::string> expected = {"utm_source=newsletter", "dtx=1", "fbclid", "=3",
                                               "utm_source=newsletter", "DT=2", "route"};
    EXPECT_EQ(parsed.ignored, expected);
}

TEST(PageOptions, BadValuesOfKnownOptionsAreRefused)
{
    // Several values sit just past a limit: 1e40 exceeds the largest float, about 3.4e38,
    // 4294967296 is 2^32, and 65 letters are one more than the longest level name accepted below.
    const std::string refused[] = {
        "dt=", "dt=0", "dt=-0.1", "dt=abc", "dt=0.1s", "dt=nan", "dt=inf", "dt=1e40", "dt= 0.1", "dt=+0.1",
        "stop=", "stop=0", "stop=-5", "stop=10,5",
        "seed=", "seed=-1", "seed=4294967296", "seed=1.5", "seed=0x10", "seed=99999999999999999999",
        "seed= 5", "seed=+5",
        "route=", "route=2", "route=no", "route=00", "route=1 ",
        "mute=", "mute=2", "mute=yes", "mute=true", "mute=01", "mute=1 ",
        "level=", "level=../lua/sample_script", "level=a/b", "level=crypt.lua", "level=%2e%2e", "level= crypt",
        "level=" + std::string(65, 'a'),
    };
    for (const std::string& argument : refused) {
        // The bad argument stands between an unknown one and a good one, so the check on rejected
        // shows that the parser names the culprit and not a neighbour.
        const Parsed parsed = parse({"utm_source=x", argument, "dt=0.1"});
        EXPECT_FALSE(parsed.understood) << argument;
        EXPECT_EQ(parsed.rejected, argument);
    }
}

TEST(PageOptions, RouteAndMuteTakeOnlyZeroOrOne)
{
    EXPECT_TRUE(parse({"route=1"}).options.withRoute);
    EXPECT_FALSE(parse({"route=0"}).options.withRoute);
    // The last of two settles it, as for every option.
    EXPECT_TRUE(parse({"route=0", "route=1"}).options.withRoute);
    EXPECT_FALSE(parse({}).options.mute);
    EXPECT_TRUE(parse({"mute=1"}).options.mute);
    EXPECT_FALSE(parse({"mute=1", "mute=0"}).options.mute);
    // Each switch is its own: muting keeps the route.
    EXPECT_TRUE(parse({"mute=1"}).options.withRoute);
}

TEST(PageOptions, LevelTakesTheNameOfAPackedLevel)
{
    EXPECT_EQ(parse({}).options.level, "dungeon");
    EXPECT_EQ(parse({"level=crypt-2_b"}).options.level, "crypt-2_b");
    EXPECT_EQ(parse({"level=" + std::string(64, 'a')}).options.level, std::string(64, 'a'));
}
