// Runs a command line through the shell, for the tests that ask the build's own tools (nm, the package fence).
#pragma once

#include <string>

struct ShellResult {
    int status = -1; // the exit status, or -1 when the shell did not end by itself
    std::string out; // standard output and standard error together
};

ShellResult runShellCommand(const std::string& command);
