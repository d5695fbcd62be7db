// The command line of each of our programs, on CLI11: options declared by the program, the usual answers to --help,
// --version and mistakes given here once.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

class CommandLine {
public:
    CommandLine(const std::string& program, const std::string& description);

    // Where the program declares its options and positional arguments.
    CLI::App& options() { return app; }

    // An empty result lets the program go on; otherwise it ends at once with that status: 0 after --help or --version
    // (answered on standard output), 2 after a mistake, named in one line on standard error with a hint to --help.
    std::optional<int> parse(int argc, const char* const* argv);
    std::optional<int> parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

    // A mistake found after parse, in a value as stored or a mix of values: said as parse says one; the status 2.
    int refuse(const std::string& what) const;
    // A number as a user would type it, for such mistakes.
    static std::string shortNumber(double value);
    // Runs a program's body; an exception that would escape main ends in one line naming the program, status 1.
    static int runGuarded(const char* program, int (*body)(int, char**), int argc, char** argv);

    // Values that a strtod-style conversion would take but no option of ours can use: inf, nan, 1e40 for a float.
    static CLI::Validator finiteNumber();
    static CLI::Validator positiveNumber();
    static CLI::Validator atLeast(double minimum);
    // A word that `accepts` takes; the mistake lists the choices.
    static CLI::Validator oneOf(std::function<bool(const std::string&)> accepts, const std::string& choices);

    static const char* version();

    // The --level FILE option every program that plays a level takes; path starts as the built-in level's, given by
    // the level reader.
    static CLI::Option* addLevelOption(CLI::App& app, std::string& path, const char* builtInPath);

private:
    std::string program;
    CLI::App app;
};
