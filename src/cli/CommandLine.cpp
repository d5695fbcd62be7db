// The shared command-line manners: help and version on standard output, mistakes in one line on standard error.
#include "cli/CommandLine.h"

#include <cfloat>
#include <cstdio>
#include <exception>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>

namespace {

// A number as every option of ours is stored, a float at most; anything else is refused with the reason.
std::string finiteProblem(const std::string& text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so 12abc leaves end at the a and is
    // refused.
    if (text.empty() || end == text.c_str() || *end != '\0')
        return "'" + text + "' is not a number";
    // 1e400 already overflows to infinity in strtod; 1e39 is a finite double and is caught by the
    // second test, FLT_MAX being about 3.4e38.
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX)
        return "'" + text + "' is not a finite number";
    return "";
}

// Each line break becomes a blank and the blanks at the end go, so a message of several lines
// still fits the one-line report.
std::string oneLine(std::string text)
{
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

} // namespace

CommandLine::CommandLine(const std::string& programName, const std::string& description)
    : program(programName), app(description, programName)
{
    // CLI11 answers the flag by throwing CallForVersion with this text, which parse prints.
    app.set_version_flag("--version", program + " " + version());
}

const char* CommandLine::version()
{
    return DUNGEON_VERSION;
}

std::optional<int> CommandLine::parse(int argc, const char* const* argv)
{
    return parse(argc, argv, std::cout, std::cerr);
}

// CLI11 reports help, version and mistakes alike as exceptions. The three calls for an answer
// derive from ParseError, so their handlers must stand before its own, or --help would end with
// status 2.
std::optional<int> CommandLine::parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        out << app.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::CallForVersion& answer) {
        out << answer.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& mistake) {
        // A misspelt option also leaves its argument missing; the misspelling is the mistake to name.
        const std::vector<std::string> unexpected = app.remaining();
        // An ExtrasError names the stray arguments itself; with any other mistake the first
        // leftover argument takes the place of CLI11's message.
        const bool hidden = !unexpected.empty() && dynamic_cast<const CLI::ExtrasError*>(&mistake) == nullptr;
        const std::string what =
            hidden ? "The following argument was not expected: " + unexpected.front() : oneLine(mistake.what());
        err << program << ": " << what << " (see " << program << " --help)\n";
        return 2;
    }
    return std::nullopt;
}

int CommandLine::refuse(const std::string& what) const
{
    fprintf(stderr, "%s: %s (see %s --help)\n", program.c_str(), what.c_str(), program.c_str());
    return 2;
}

// %g keeps six significant digits and drops trailing zeros: 0.10 gives 0.1 and 1234567 gives
// 1.23457e+06, well within the 32 bytes.
std::string CommandLine::shortNumber(double value)
{
    char text[32];
    snprintf(text, sizeof text, "%g", value);
    return text;
}

// The body's own status passes through; both handlers fall through to the 1 at the end, the second
// for thrown values that are no std::exception.
int CommandLine::runGuarded(const char* program, int (*body)(int, char**), int argc, char** argv)
{
    try {
        return body(argc, argv);
    } catch (const std::exception& failure) {
        fprintf(stderr, "%s: %s\n", program, failure.what());
    } catch (...) {
        fprintf(stderr, "%s: an unknown failure ended the program\n", program);
    }
    return 1;
}

CLI::Validator CommandLine::finiteNumber()
{
    return CLI::Validator(
        [](std::string& text) {
            double value = 0.0;
            return finiteProblem(text, value);
        },
        "");
}

// A validator accepts by returning an empty string. 1e-50 is finite and above 0 as a double, but
// falls below the smallest float and is refused by the last test.
CLI::Validator CommandLine::positiveNumber()
{
    return CLI::Validator(
        [](std::string& text) {
            double value = 0.0;
            const std::string problem = finiteProblem(text, value);
            if (!problem.empty())
                return problem;
            if (!(value > 0.0))
                return "'" + text + "' is not above 0";
            // Our positive options are floats or feed floats: a value that rounds to 0 there is no value above 0.
            return static_cast<float>(value) > 0.0f ? std::string() : "'" + text + "' is 0 as a float; give a larger one";
        },
        "");
}

// The bound's text is made once and captured by value, since the validator outlives this call. It
// shows six significant digits, while the comparison uses the full minimum.
CLI::Validator CommandLine::atLeast(double minimum)
{
    std::ostringstream bound;
    bound << minimum;
    return CLI::Validator(
        [minimum, bound = bound.str()](std::string& text) {
            double value = 0.0;
            const std::string problem = finiteProblem(text, value);
            if (!problem.empty())
                return problem;
            return value >= minimum ? std::string() : "'" + text + "' is below " + bound;
        },
        "");
}

CLI::Validator CommandLine::oneOf(std::function<bool(const std::string&)> accepts, const std::string& choices)
{
    // The closure keeps accepts until the options are parsed, so whatever accepts refers to must
    // live that long.
    return CLI::Validator(
        [accepts = std::move(accepts), choices](std::string& text) {
            return accepts(text) ? std::string() : "'" + text + "' is none of " + choices;
        },
        "");
}

CLI::Option* CommandLine::addLevelOption(CLI::App& app, std::string& path, const char* builtInPath)
{
    // Set first, so that it stands when the option is not given. CLI11 keeps a reference to path
    // and writes it during parsing, so the caller's string must still exist then.
    path = builtInPath;
    return app.add_option("--level", path, "play the level in FILE instead of the built-in one")
        ->type_name("FILE");
}
