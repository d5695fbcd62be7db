// The shared command-line manners: help and version on standard output, mistakes in one line on standard error.
#include "app/CommandLine.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>

namespace {

// A number as every option of ours is stored, a float at most; anything else is refused with the reason.
std::string finiteProblem(const std::string& text, double& value)
{
    char* end = nullptr;
    // strtod skips leading blanks and stops at the first character it cannot use, so the tests on
    // end below decide whether the whole text was a number: "5x" leaves end at the x.
    value = std::strtod(text.c_str(), &end);
    if (text.empty() || end == text.c_str() || *end != '\0')
        return "'" + text + "' is not a number";
    // strtod also accepts "inf" and "nan", and turns an overflow into infinity. The second test
    // catches what a double holds but a float does not, such as 1e39.
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX)
        return "'" + text + "' is not a finite number";
    return "";
}

// Keeps a message on one line: line breaks become blanks and trailing blanks go, so "a\nb\n" gives
// "a b".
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

// An empty result tells the caller to go on; a number is the exit code to end with, 0 after help
// or version and 2 after a mistake. The help and version exceptions derive from ParseError too, so
// their handlers must stay ahead of the last one.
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
        // An ExtrasError already names the unexpected arguments, so its own message is kept. With
        // any other error, such as a required option missing because it was misspelt, the first
        // leftover argument is named instead.
        const bool hidden = !unexpected.empty() && dynamic_cast<const CLI::ExtrasError*>(&mistake) == nullptr;
        const std::string what =
            hidden ? "The following argument was not expected: " + unexpected.front() : oneLine(mistake.what());
        err << program << ": " << what << " (see " << program << " --help)\n";
        return 2;
    }
    return std::nullopt;
}

CLI::Validator CommandLine::finiteNumber()
{
    // CLI11 takes an empty string as acceptance and any other as the reason for refusal. The
    // validator gets the text by reference but leaves it unchanged.
    return CLI::Validator(
        [](std::string& text) {
            double value = 0.0;
            return finiteProblem(text, value);
        },
        "");
}

CLI::Validator CommandLine::positiveNumber()
{
    return CLI::Validator(
        [](std::string& text) {
            double value = 0.0;
            const std::string problem = finiteProblem(text, value);
            if (!problem.empty())
                return problem;
            // Zero itself is refused. NaN never gets this far, as finiteProblem has turned it
            // away.
            return value > 0.0 ? std::string() : "'" + text + "' is not above 0";
        },
        "");
}

CLI::Validator CommandLine::atLeast(double minimum)
{
    // Formatted by a stream so that the message shows 0.5 rather than the 0.500000 of
    // std::to_string. The comparison uses the number itself, not this rounded text.
    std::ostringstream bound;
    bound << minimum;
    // Both values are captured by copy, because the validator runs during parsing, after this
    // function has returned.
    return CLI::Validator(
        [minimum, bound = bound.str()](std::string& text) {
            double value = 0.0;
            const std::string problem = finiteProblem(text, value);
            if (!problem.empty())
                return problem;
            // The minimum itself is accepted: with a bound of 1, "1" passes and "0.9" is below.
            return value >= minimum ? std::string() : "'" + text + "' is below " + bound;
        },
        "");
}

CLI::Validator CommandLine::oneOf(std::function<bool(const std::string&)> accepts, const std::string& choices)
{
    // The predicate alone decides; choices only words the refusal, so the two must be kept in
    // step. Whatever the predicate refers to has to live until parsing is done.
    return CLI::Validator(
        [accepts = std::move(accepts), choices](std::string& text) {
            return accepts(text) ? std::string() : "'" + text + "' is none of " + choices;
        },
        "");
}
