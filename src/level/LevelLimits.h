// What a level may take and hold, each limit stated in docs/level-format.md and tried by the hostile levels' test.
#pragma once

#include <cstddef>
#include <cstdint>

namespace level {

struct LevelLimits {
    // Many times the built-in level, and little enough to read at once.
    static constexpr uint64_t fileBytes = uint64_t{1} << 20;

    // The script: its time, the memory it holds at once, the largest string or table it may make, and what all it
    // makes may come to over its run.
    static constexpr int seconds = 2;
    static constexpr size_t memory = size_t{64} << 20;
    static constexpr size_t blockBytes = size_t{4} << 20;
    static constexpr size_t builtBytes = size_t{256} << 20;
    // What the walk over the entries may allocate in Lua once the script is done, which no level needs more than.
    static constexpr size_t walkMemory = size_t{16} << 20;

    // The entries a level may hold, far more than any level needs and few enough to read, check and build at once.
    // The entries past one are refused with one line, and so are those of another kind past its own.
    static constexpr size_t tiles = 4096; // tile entries, as many as the grid has cells
    static constexpr size_t materials = 64;
    static constexpr size_t models = 256;
    static constexpr size_t props = 2048; // as many as a level may draw meshes
    static constexpr size_t torches = 16;
    static constexpr size_t messages = 4096;
    // Turns of one prop.
    static constexpr size_t rotations = 16;
    // All the texts taken from the level: names, paths, messages and failures, counted each time one is taken, so that
    // one long string used many times counts many times.
    static constexpr size_t textBytes = size_t{1} << 20;
};

} // namespace level
