// The shared command-line manners: what --help, --version and each kind of mistake answer, and on which stream.
#include "cli/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

struct Parsed {
    // Empty when the program should go on; otherwise the status it should end with.
    std::optional<int> status;
    std::string out;
    std::string err;
    // The values set here and below are what an option keeps when the command line does not give
    // it.
    float step = 0.25f;
    int count = 3;
    double scale = 1.0;
    std::string input;
};

// A program with the kinds of option our tools have: a checked float, a whole number, a bounded one, a positional.
Parsed parse(std::vector<const char*> arguments)
{
    Parsed parsed;
    CommandLine line("prog", "A program for the test.");
    // Each option is bound to a member of parsed, so parsing writes the values straight into the
    // result.
    line.options().add_option("--step", parsed.step, "a step")->check(CommandLine::positiveNumber());
    line.options().add_option("--count", parsed.count, "a count")->check(CommandLine::atLeast(1));
    line.options().add_option("--scale", parsed.scale, "a factor")->check(CommandLine::finiteNumber());
    line.options().add_option("input", parsed.input, "the input")->required();
    // The parser expects an argv as main gets it, with the program's name first, so an empty list
    // still arrives as one argument.
    arguments.insert(arguments.begin(), "prog");
    std::ostringstream out;
    std::ostringstream err;
    parsed.status = line.parse(static_cast<int>(arguments.size()), arguments.data(), out, err);
    parsed.out = out.str();
    parsed.err = err.str();
    return parsed;
}

} // namespace

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutput)
{
    for (const char* flag : {"--help", "-h"}) {
        const Parsed parsed = parse({flag});
        // The required input is missing in these calls, so the flag has to be answered before the
        // missing argument is complained of.
        ASSERT_EQ(parsed.status, 0) << flag;
        EXPECT_NE(parsed.out.find("A program for the test."), std::string::npos) << parsed.out;
        EXPECT_NE(parsed.out.find("--step"), std::string::npos) << parsed.out;
        EXPECT_EQ(parsed.err, "") << flag;
    }
    const Parsed version = parse({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("prog ") + CommandLine::version() + "\n");
    EXPECT_EQ(version.err, "");
}

TEST(CommandLine, MistakesAreNamedInOneLineWithStatus2)
{
    struct Case {
        std::vector<const char*> arguments;
        const char* named; // what the line must name
    };
    // A lone --bogus also lacks the input, and the line must name the unknown option first. 1e40
    // lies beyond a float's largest value of about 3.4e38, and 99999999999 beyond a 32-bit int, so
    // both must be refused and not clipped.
    const Case cases[] = {
        {{"in", "--bogus"}, "--bogus"},
        {{"--bogus"}, "not expected: --bogus"},
        {{"in", "extra"}, "extra"},
        {{}, "input"},
        {{"in", "--step"}, "--step"},
        {{"in", "--step", "abc"}, "abc"},
        {{"in", "--step", "0"}, "'0' is not above 0"},
        {{"in", "--step", "-1"}, "-1"},
        {{"in", "--step", "inf"}, "'inf' is not a finite number"},
        {{"in", "--step", "nan"}, "nan"},
        {{"in", "--step", "1e40"}, "1e40"},
        {{"in", "--step", "0.5x"}, "0.5x"},
        {{"in", "--count", "0"}, "'0' is below 1"},
        {{"in", "--count", "1.5"}, "1.5"},
        {{"in", "--count", "99999999999"}, "99999999999"},
        {{"in", "--scale", "-inf"}, "-inf"},
        {{"in", "--scale", ""}, "--scale"},
    };
    for (const Case& c : cases) {
        const Parsed parsed = parse(c.arguments);
        SCOPED_TRACE(c.named);
        EXPECT_EQ(parsed.status, 2);
        EXPECT_EQ(parsed.out, "");
        // This has to end the test on empty text: find would give npos, size() - 1 would wrap to
        // the same value, and the newline check below would pass.
        ASSERT_FALSE(parsed.err.empty());
        // A search backwards from position 0 can match only at the very start.
        EXPECT_EQ(parsed.err.rfind("prog: ", 0), 0u) << parsed.err;
        EXPECT_NE(parsed.err.find(c.named), std::string::npos) << parsed.err;
        EXPECT_NE(parsed.err.find("(see prog --help)\n"), std::string::npos) << parsed.err;
        // The first newline is also the last character, so the message is exactly one line.
        EXPECT_EQ(parsed.err.find('\n'), parsed.err.size() - 1) << parsed.err;
    }
}

TEST(CommandLine, GoodValuesAreStoredAndTheProgramGoesOn)
{
    // The positional stands between options, and -2.5e3 must be read as a value although it starts
    // with a dash.
    const Parsed parsed = parse({"--step", "0.5", "model.obj", "--count", "7", "--scale", "-2.5e3"});
    EXPECT_FALSE(parsed.status.has_value());
    EXPECT_EQ(parsed.out + parsed.err, "");
    EXPECT_EQ(parsed.input, "model.obj");
    EXPECT_FLOAT_EQ(parsed.step, 0.5f);
    EXPECT_EQ(parsed.count, 7);
    EXPECT_DOUBLE_EQ(parsed.scale, -2500.0);

    const Parsed defaults = parse({"model.obj"});
    EXPECT_FALSE(defaults.status.has_value());
    EXPECT_FLOAT_EQ(defaults.step, 0.25f);
    EXPECT_EQ(defaults.count, 3);
}
