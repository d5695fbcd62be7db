// The first mistakes kept, the rest counted in one line.
#include "level/MistakeLines.h"

#include "level/LevelCheck.h"

#include <utility>

namespace level {

// Appends the first lines to a vector it only refers to, which must outlive it, and counts the
// rest until finish reports them.
MistakeLines::MistakeLines(std::vector<std::string>& out, std::string fileName)
    : lines(out), file(std::move(fileName))
{
}

void MistakeLines::add(std::string line)
{
    if (full()) {
        ++hidden;
        return;
    }
    lines.push_back(std::move(line));
    ++kept;
}

void MistakeLines::finish()
{
    if (hidden > 0)
        lines.push_back(LevelCheck::oneLine(file) + ": " + std::to_string(hidden) + " more mistake" +
                        (hidden == 1 ? "" : "s") + " not shown; correct those above first");
    // Reset so that a second call does not report the same mistakes again.
    hidden = 0;
}

} // namespace level
