// The small tools link only the small libraries they use: level-info and dungeon-waveform call nothing of GL, GLEW
// or SDL, and the waveform nothing of FreeType either, however the program's own libraries grow.
#include "support/BuildPaths.h"
#include "support/ShellCommand.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

namespace {

TEST(ToolLibraries, SmallToolsCallNothingOfTheProgramsPackages)
{
    struct Tool {
        const char* name;
        // The symbols the tool must not need, as an extended regular expression.
        const char* forbidden;
    };
    const Tool tools[] = {
        {"level-info", "^(gl[A-Z]|glew|__glew|SDL_|IMG_|Mix_)"},
        {"dungeon-waveform", "^(gl[A-Z]|glew|__glew|SDL_|IMG_|Mix_|FT_)"},
    };
    for (const Tool& tool : tools) {
        const std::string program = std::string(DUNGEON_RUN_DIR) + "/" + tool.name;
        const ShellResult needed = runShellCommand("nm -D --undefined-only --format=just-symbols " + program);
        ASSERT_EQ(needed.status, 0) << needed.out;
        const std::regex forbidden(tool.forbidden, std::regex::extended);
        std::istringstream symbols(needed.out);
        for (std::string symbol; std::getline(symbols, symbol);)
            EXPECT_FALSE(std::regex_search(symbol, forbidden)) << tool.name << " needs " << symbol;
    }
}

} // namespace
