// Writes the walk as it is played, frame by frame, so that a walk cut off by a crash is kept up to its last frame.
#pragma once

#include "game/KeyBindings.h"
#include "game/WalkRules.h"

#include <cstdint>
#include <cstdio>
#include <string>

class WalkRecorder {
public:
    WalkRecorder() = default;
    // Ends the recording with its end line, if it was opened.
    ~WalkRecorder();

    WalkRecorder(const WalkRecorder&) = delete;
    WalkRecorder& operator=(const WalkRecorder&) = delete;

    // Creates or empties the file and writes its first line at once, so that a file that cannot be written is known
    // at start; false with the reason when it cannot be written. A file that is there already is replaced only when
    // it is empty or a walk recording, or when overwrite says so.
    bool open(const std::string& path, bool overwrite, std::string& problem);
    // The header: the seed the scene was started with, whether the route runs, the keys of the actions, and the
    // level's name and the hash of its text, and the rules and the motion the walk is played under.
    void writeHeader(unsigned seed, bool withRoute, const game::KeyBindings& keys, const std::string& levelName,
                     const std::string& levelHash, const game::WalkRules& rules);

    // A frame's line: its time step, then every key release, key press and focus loss handed to the scene in it, in
    // their order. Each frame is written out when it ends, before the frame is updated and drawn.
    void beginFrame(float dt);
    void keyReleased(int32_t key);
    void keyPressed(int32_t key);
    void focusLost();
    void endFrame();

    // The end line, which marks the walk as whole, then the file is closed. False with the system's reason
    // when any of the recording could not be written.
    bool finish(std::string& problem);

private:
    // Keeps the reason of the first write that failed.
    void checkWrite(bool written);

    FILE* file = nullptr;
    std::string writeProblem;
    unsigned long long frames = 0;
};
