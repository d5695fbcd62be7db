// The package fence on a library that draws and plays: each include or call of a package that the library does not
// link fails the check with a line naming the package, whichever way the package's header came in.
#include "fence/PackageFenceFiles.h"
#include "support/ShellCommand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

struct FenceCase {
    const char* name;
    // Whether the fence reads the probe's sources, or a folder without any, as when a floor's header brought GL in.
    bool readsSources;
    const char* linked;
    int status;
    std::string lines;
};

ShellResult checkProbe(const std::string& folder, const std::string& linked)
{
    return runShellCommand(std::string("bash ") + fencefiles::script + " probe " + fencefiles::probe + " " + folder +
                           " " + fencefiles::table + " " + linked);
}

TEST(PackageFence, UsesOfUnlinkedPackagesFailTheCheck)
{
    const std::string source = std::string(fencefiles::probeFolder) + "/DrawsAndPlays.cpp";
    const std::string includesGl = source + ":2: probe includes <GL/glew.h> of GLEW::GLEW, which it does not link\n";
    const std::string includesMixer =
        source + ":3: probe includes <SDL_mixer.h> of SDL2_mixer::SDL2_mixer, which it does not link\n";
    const std::string callsMixer = "probe uses Mix_Pause of SDL2_mixer::SDL2_mixer, which it does not link\n";
    const std::string callsGl = "probe uses __glewGenBuffers; glClear of GLEW::GLEW, which it does not link\n";
    const FenceCase cases[] = {
        {"links_what_it_uses", true, "GLEW::GLEW SDL2::SDL2 SDL2_mixer::SDL2_mixer", 0, ""},
        {"links_nothing", true, "", 1, includesGl + includesMixer + callsMixer + callsGl},
        // SDL_mixer's header lies beside SDL's and is SDL_mixer's all the same.
        {"links_sdl_without_its_mixer", true, "GLEW::GLEW SDL2::SDL2", 1, includesMixer + callsMixer},
        {"calls_gl_through_a_floor_header", false, "SDL2::SDL2 SDL2_mixer::SDL2_mixer", 1, callsGl},
    };

    char pattern[] = "/tmp/package_fence_XXXXXX";
    const std::string noSources = mkdtemp(pattern);
    for (const FenceCase& c : cases) {
        const ShellResult checked = checkProbe(c.readsSources ? fencefiles::probeFolder : noSources, c.linked);
        EXPECT_EQ(checked.status, c.status) << c.name;
        EXPECT_EQ(checked.out, c.lines) << c.name;
    }
    rmdir(noSources.c_str());
}

} // namespace
