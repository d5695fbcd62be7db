// A recorded walk as the program writes it and the film reads it back: the random seed, whether the route ran,
// the keys of the actions, the level, the walk's rules and motion, and every frame's time step with the key events
// handled in it.
#pragma once

#include "game/KeyBindings.h"
#include "game/WalkRules.h"

#include <cstdint>
#include <string>
#include <vector>

class WalkRecording {
public:
    // The first line of every recording is the magic word and this number.
    static constexpr unsigned formatVersion = 4;
    static const char* const magic;
    // The text hash of the built-in level that walks of format 1 were made on, which keep no hash of their own: a
    // level of that name with another text would replay them with every frame different.
    static constexpr const char* formatOneLevelHash = "1048a4b6cc204038";

    // What reached the scene in a frame's event drain; a loss of the keyboard focus has no key.
    struct KeyEvent {
        enum Kind : uint8_t { Release, Press, FocusLost };
        Kind kind = Release;
        int32_t key = 0;
        bool operator==(const KeyEvent& other) const { return kind == other.kind && key == other.key; }
    };

    struct Frame {
        float dt = 0.0f;
        std::vector<KeyEvent> events;
    };

    enum class Reading {
        Whole,
        // Ends before its end line; the frames read are those written in full.
        CutShort,
        Unusable,
    };

    // False once the text's start shows it is no recording, so that a reader can stop before reading the rest.
    static bool mayBeRecording(const std::string& start);

    // Reads a recording from its text. Unless it is whole, `problem` says what is wrong, to follow the file's name.
    Reading read(const std::string& text);
    // Why the walk cannot be replayed on the level of that name and text hash, to follow the file's name; "" when
    // it was recorded on that level.
    std::string levelProblem(const std::string& name, const std::string& hash) const;

    unsigned seed = 0;
    bool withRoute = true;
    game::KeyBindings keys;
    // Format 1 had no rules line: its walks were all made under the open rules. Before format 3 there was no motion
    // line: every walk moved linearly. Before format 4 the keys followed the original revision of the rules.
    game::WalkRules rules;
    // The level the walk was played on; a recording of format 1 has no hash and was made on the built-in level.
    std::string levelName = "dungeon";
    std::string levelHash;
    std::vector<Frame> frames;
    std::string problem;
};
