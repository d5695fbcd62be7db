// What a level read apart from the program sends back: its lines and, when it was taken, its description, as bytes.
#pragma once

#include "level/LevelDescription.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace level {

class LevelAnswer {
public:
    // The bytes open with the magic, the version and the length of what follows, each checked before anything else.
    static constexpr char magic[4] = {'L', 'V', 'L', 'A'};
    static constexpr uint32_t version = 1;
    static constexpr size_t headerBytes = 12;
    static constexpr size_t largestBytes = size_t{16} << 20;
    // The check compares models and materials pairwise, so their count is bounded too: at twice the meshes that a
    // level may draw.
    static constexpr size_t mostNamed = 4096;

    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    // Only a level without errors is described.
    bool described = false;
    LevelDescription description;

    // The description's file is not sent: the reader's caller knows it.
    std::string encode() const;
    // Takes the answer from bytes, naming the level's file as file; false with the first problem, in a few words,
    // when the bytes are short, long, of another version, or hold a count past their end, a number that is not
    // finite, a choice out of its range or more entries than a level may take.
    bool decode(const std::string& bytes, const std::string& file, std::string& problem);
};

} // namespace level
