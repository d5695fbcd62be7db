// The lines of a level's mistakes: the first few as they come, then one that counts the rest, so that a level of a
// hundred thousand mistakes gives a report that can be read, and costs no more than the few.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace level {

class MistakeLines {
public:
    static constexpr size_t shown = 20;

    // The lines go to lines; file names the level in the line that counts the rest.
    MistakeLines(std::vector<std::string>& lines, std::string file);

    // Keeps the line while fewer than shown have been kept, and counts it otherwise.
    void add(std::string line);
    // Whether a line added now would only be counted, so that a long line need not be made.
    bool full() const { return kept == shown; }
    // Appends the line that counts the mistakes not shown, if there were any.
    void finish();

private:
    std::vector<std::string>& lines;
    std::string file;
    size_t kept = 0;
    size_t hidden = 0;
};

} // namespace level
