// The one Lua script run at start-up, in a fresh state of its own, with its errors reported on standard error.
#pragma once

#include "base/LuaBudget.h"
#include "game/KeyBindings.h"

#include <cstddef>

struct lua_State;

class StartupScript {
public:
    // A fresh Lua 5.1 state with all the standard libraries open.
    StartupScript();
    // Closes the state if close() was not called.
    ~StartupScript();

    StartupScript(const StartupScript&) = delete;
    StartupScript& operator=(const StartupScript&) = delete;

    // Loads and runs "assets/lua/sample_script.lua"; a load or run error is written to standard error as "-- " and its
    // text. The run is stopped after a few seconds or a few hundred MiB; os.exit never ends it as a success.
    void run();
    // Takes the keys of the global table `keys` the script left, if any, into keyBindings; each entry
    // that cannot be taken is written to standard error as "-- " and why, and keeps its default key.
    void readKeys();
    // Takes the global number `brightness` the script left, if any, into brightness; a value that is no number or
    // lies outside minBrightness to maxBrightness is written to standard error as "-- " and why, and leaves 1.
    void readBrightness();
    // Takes the volume of the global table `sound` the script left, if any, into soundVolume; a setting that cannot
    // be taken is written to standard error as "-- " and why, and the volume stays as it was.
    void readSound();
    // Closes the state and ends the script's output with a line end on standard error.
    void close();

    lua_State* luaState;
    game::KeyBindings keyBindings;
    static constexpr float minBrightness = 0.25f;
    static constexpr float maxBrightness = 4.0f;
    float brightness = 1.0f;
    // Of the mix's full loudness, from 0 (silence) to 1.
    float soundVolume = 1.0f;

private:
    // Reads the script through the assets' one way in and loads it; Lua's status, with the error on the stack.
    int load();

    LuaBudget memory;
};
