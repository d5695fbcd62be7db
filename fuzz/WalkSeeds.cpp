// Writes the seed corpus of the walk recording fuzz target with the program's own recorder: a whole walk, one cut
// short, and one without the route on other keys, with presses and a focus loss.
#include "app/WalkRecorder.h"

#include <SDL.h>
#include <cstdio>
#include <string>

namespace {

bool writeWalk(const std::string& path, bool withRoute, bool whole)
{
    WalkRecorder recorder;
    std::string problem;
    if (!recorder.open(path, true, problem))
        return false;
    game::KeyBindings keys;
    if (!withRoute)
        keys.key(level::Command::Forward) = SDLK_UP;
    recorder.writeHeader(1766085977u, withRoute, keys, "dungeon", "0123456789abcdef",
                         game::WalkRules(withRoute ? game::WalkRules::Open : game::WalkRules::Walls));
    const int32_t released[] = {SDLK_l, SDLK_RETURN, withRoute ? SDLK_w : SDLK_UP, SDLK_a, SDLK_ESCAPE};
    for (int n = 0; n < 12; ++n) {
        recorder.beginFrame(n % 3 == 0 ? 1.0f / 45.0f : 1.0f / 61.0f);
        if (n % 2 == 0 && !withRoute)
            recorder.keyPressed(released[n / 2 % 5]);
        if (n == 6 && !withRoute)
            recorder.focusLost();
        if (n % 2 == 1)
            recorder.keyReleased(released[n / 2 % 5]);
        recorder.endFrame();
    }
    if (!whole)
        return true;
    return recorder.finish(problem);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: walk_seeds <corpus directory>\n");
        return 2;
    }
    const std::string directory = argv[1];
    const bool written = writeWalk(directory + "/whole.rec", true, true) &&
                         writeWalk(directory + "/without_route.rec", false, true) &&
                         writeWalk(directory + "/cut_short.rec", true, false);
    return written ? 0 : 1;
}
