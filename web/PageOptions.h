// What the page's address may fix, read from its name=value parts.
#pragma once

#include <string>
#include <vector>

// What the page's address may fix: dungeon.html?dt=0.0166667&seed=1&stop=10.5&route=0&level=dungeon&mute=1
struct PageOptions {
    // Seconds per frame; 0 measures each frame as the native loop does.
    float fixedStep = 0.0f;
    bool seeded = false;
    unsigned seed = 0;
    // Seconds of the route after which the frames stop and the last one stays; 0 runs on.
    float stopAfter = 0.0f;
    // route=0 leaves the player to the keys from the first frame.
    bool withRoute = true;
    // One of the levels packed with the page, by the name of its file in assets/levels/ without ".lua".
    std::string level = "dungeon";
    // mute=1 opens no audio device, as --mute does.
    bool mute = false;
};

// Reads name=value arguments. Shared links carry names of their own (utm_source=...): those are listed in
// ignored. A known name with a value it cannot take makes it false and is named in rejected.
bool parsePageOptions(int argc, char** argv, PageOptions& options, const char*& rejected,
                      std::vector<const char*>& ignored);
