// Reads the walk recording format line by line; the format is described in docs/walk-recording.md.
#include "app/WalkRecording.h"

#include "base/PrintableText.h"

#include <SDL.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

// Turns a recording's text into the fields of WalkRecording, or says in `problem` why it cannot.
// read goes through the text in order: the magic word and format number, which decide how many
// header lines follow, then those lines in their fixed order, then frames until the end line. The
// helpers parse a word or a line and answer with a bool, and read words the refusal. levelProblem
// then compares the level that read found with the one given for a replay, taking an empty
// levelHash as the sign of format 1.
const char* const WalkRecording::magic = "dungeon-walk";

namespace {

// The words of a line, split at single spaces.
std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> result;
    // Extraction skips runs of any whitespace, so no word comes out empty and a blank line gives
    // no words; callers check the size before they index.
    std::istringstream stream(line);
    for (std::string word; stream >> word;)
        result.push_back(word);
    return result;
}

bool readUnsigned(const std::string& text, unsigned long long limit, unsigned long long& value)
{
    // strtoull would accept a sign or leading blanks and turn "-1" into the largest value, so the
    // first character must be a digit.
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(text.c_str(), &end, 10);
    // errno catches numbers too large for the type, *end anything after the digits, and the limit
    // the rest: 4294967296 fails against UINT32_MAX.
    return errno == 0 && *end == '\0' && value <= limit;
}

bool readKey(const std::string& text, int32_t& key)
{
    // For an empty text strtoll gives 0 and leaves end on the terminator, which would pass as key
    // 0.
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
        return false;
    key = static_cast<int32_t>(value);
    return true;
}

bool readTimeStep(const std::string& text, float& dt)
{
    char* end = nullptr;
    dt = std::strtof(text.c_str(), &end);
    // strtof also reads "inf" and "nan", which isfinite turns away; a step of 0 is allowed.
    return !text.empty() && *end == '\0' && std::isfinite(dt) && dt >= 0.0f;
}

// Format 1 frames hold key releases only; later ones also "d" and a key code for a press, and "lost" for the focus.
bool readEvent(const std::string& word, unsigned version, WalkRecording::KeyEvent& event)
{
    if (version >= 2 && word == "lost") {
        event = {WalkRecording::KeyEvent::FocusLost, 0};
        return true;
    }
    // From format 2 on "d97" is a press of key 97; in format 1 the whole word goes to readKey,
    // which refuses the letter.
    const bool press = version >= 2 && !word.empty() && word[0] == 'd';
    event.kind = press ? WalkRecording::KeyEvent::Press : WalkRecording::KeyEvent::Release;
    return readKey(press ? word.substr(1) : word, event.key);
}

bool readFrame(const std::vector<std::string>& line, unsigned version, WalkRecording::Frame& frame)
{
    if (line.size() < 2 || line[0] != "f" || !readTimeStep(line[1], frame.dt))
        return false;
    // The "f" and the time step take two words, so "f 0.016 d119 119" makes room for two events, a
    // press and then a release.
    frame.events.resize(line.size() - 2);
    for (size_t i = 2; i < line.size(); ++i)
        if (!readEvent(line[i], version, frame.events[i - 2]))
            return false;
    return true;
}

bool readKeys(const std::vector<std::string>& line, game::KeyBindings& keys)
{
    if (line.size() != 1 + game::KeyBindings::actionCount || line[0] != "keys")
        return false;
    for (size_t action = 0; action < game::KeyBindings::actionCount; ++action) {
        const std::string prefix = std::string(game::KeyBindings::actionName(action)) + "=";
        const std::string& entry = line[1 + action];
        // compare fails on an entry shorter than the prefix, so substr never starts past the
        // entry's end. The entries must stand in the order of the action numbers.
        if (entry.compare(0, prefix.size(), prefix) != 0 || !readKey(entry.substr(prefix.size()), keys.keys[action]))
            return false;
    }
    return true;
}

// What the program could never have recorded: two actions on one key, or the screenshot key on an action.
std::string keysLineProblem(const game::KeyBindings& keys)
{
    for (size_t action = 0; action < game::KeyBindings::actionCount; ++action) {
        if (keys.keys[action] == SDLK_F12)
            return std::string("binds ") + game::KeyBindings::actionName(action) +
                   " to F12, which takes screenshots";
        // Looking only at earlier actions meets each pair once and names the lower-numbered action
        // first.
        for (size_t other = 0; other < action; ++other) {
            if (keys.keys[other] == keys.keys[action])
                return std::string("binds both ") + game::KeyBindings::actionName(other) + " and " +
                       game::KeyBindings::actionName(action) + " to key " + std::to_string(keys.keys[action]);
        }
    }
    return "";
}

} // namespace

bool WalkRecording::mayBeRecording(const std::string& start)
{
    const std::string expected = std::string(magic) + " ";
    // No more characters are compared than the start holds, so "dun" and even an empty start may
    // still be a recording, while "dux" is not.
    return start.compare(0, expected.size(), expected, 0, std::min(start.size(), expected.size())) == 0;
}

// Header fields are filled in as their lines pass, so after Unusable they can mix this text's
// values with earlier ones. After Whole or CutShort the header has been read completely.
WalkRecording::Reading WalkRecording::read(const std::string& text)
{
    frames.clear();
    problem.clear();
    if (text.empty()) {
        problem = "is empty";
        return Reading::Unusable;
    }
    const std::string start = std::string(magic) + " ";
    if (text.compare(0, start.size(), start) != 0) {
        // "dungeon" is a beginning of the first line and counts as cut short; "dungeons" is not
        // and counts as another kind of file.
        const bool cutInTheMagic = text.size() < start.size() && start.compare(0, text.size(), text) == 0;
        problem = cutInTheMagic ? "is cut short in its first line" : "is not a walk recording";
        return Reading::Unusable;
    }

    // Whole lines only; what follows the last line end was cut off while it was written.
    std::vector<std::string> lines;
    // begin ends up just past the last line end, so a difference from text.size() later reveals an
    // unfinished tail. The tail is not parsed, since "f 0.01" cut from "f 0.0166" would read as a
    // good frame with the wrong step.
    size_t begin = 0;
    for (size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1) {
        lines.push_back(text.substr(begin, end - begin));
        // Words stop at a NUL when they are read as numbers, so a line holding one would be read as less than it is.
        if (lines.back().find('\0') != std::string::npos) {
            problem = "has a NUL byte in line " + std::to_string(lines.size());
            return Reading::Unusable;
        }
    }
    const auto damaged = [&](size_t index, const std::string& expected) {
        problem = "has a damaged line " + std::to_string(index + 1) + " (" + expected + " was expected)";
        return Reading::Unusable;
    };
    const auto cutShortInTheHeader = [&]() {
        problem = "is cut short in its header";
        return Reading::Unusable;
    };

    if (lines.empty())
        return cutShortInTheHeader();
    unsigned long long version = 0;
    const std::vector<std::string> first = words(lines[0]);
    // The limit is wide open so that a higher format number gets through to its own message below;
    // 0 and numbers that overflow count as damage.
    if (first.size() != 2 || first[0] != magic || !readUnsigned(first[1], ~0ull, version) || version == 0)
        return damaged(0, std::string("\"") + magic + "\" and a format number");
    if (version > formatVersion) {
        problem = "is of walk recording format " + first[1] + ", newer than the format " +
                  std::to_string(formatVersion) + " this program reads";
        return Reading::Unusable;
    }

    // Format 2 added the level's line and the rules' line after the keys, format 3 the motion's line after those;
    // format 4 has the lines of format 3.
    const size_t headerLines = version >= 3 ? 7 : version >= 2 ? 6 : 4;
    if (lines.size() < headerLines)
        return cutShortInTheHeader();
    unsigned long long seedValue = 0;
    const std::vector<std::string> seedLine = words(lines[1]);
    // The limit keeps the cast below from dropping bits.
    if (seedLine.size() != 2 || seedLine[0] != "seed" || !readUnsigned(seedLine[1], UINT32_MAX, seedValue))
        return damaged(1, "\"seed\" and a whole number");
    seed = static_cast<unsigned>(seedValue);
    const std::vector<std::string> routeLine = words(lines[2]);
    if (routeLine.size() != 2 || routeLine[0] != "route" || (routeLine[1] != "yes" && routeLine[1] != "no"))
        return damaged(2, "\"route yes\" or \"route no\"");
    withRoute = routeLine[1] == "yes";
    if (!readKeys(words(lines[3]), keys))
        return damaged(3, "\"keys\" and every action's key code");
    const std::string keysProblem = keysLineProblem(keys);
    if (!keysProblem.empty()) {
        problem = "has a keys line, line 4, that " + keysProblem;
        return Reading::Unusable;
    }
    // Format 1 names no level, so these defaults stand for it, and they clear what an earlier read
    // left. Later formats must give 16 digits, so after a successful read the hash is empty for
    // format 1 alone.
    levelName = "dungeon";
    levelHash.clear();
    if (version >= 2) {
        const std::vector<std::string> levelLine = words(lines[4]);
        // The size is tested first, so a short line is never indexed past its end. The name is a
        // single word: a space in it would make four words and a refusal.
        const bool hash = levelLine.size() == 3 && levelLine[2].size() == 16 &&
                          levelLine[2].find_first_not_of("0123456789abcdef") == std::string::npos;
        if (!hash || levelLine[0] != "level")
            return damaged(4, "\"level\", the level's name and its text's hash");
        levelName = levelLine[1];
        levelHash = levelLine[2];
    }
    rules = game::WalkRules();
    // No line holds the revision; the format number alone decides it, so a walk of format 3 gets
    // Original.
    rules.revision = version >= 4 ? game::WalkRules::Mended : game::WalkRules::Original;
    if (version >= 2) {
        const std::vector<std::string> rulesLine = words(lines[5]);
        if (rulesLine.size() != 2 || rulesLine[0] != "rules" || !game::WalkRules::fromName(rulesLine[1], rules))
            return damaged(5, "\"rules open\" or \"rules walls\"");
    }
    if (version >= 3) {
        const std::vector<std::string> motionLine = words(lines[6]);
        if (motionLine.size() != 2 || motionLine[0] != "motion" ||
            !game::WalkRules::fromMotionName(motionLine[1], rules))
            return damaged(6, "\"motion linear\" or \"motion eased\"");
    }

    for (size_t index = headerLines; index < lines.size(); ++index) {
        const std::vector<std::string> line = words(lines[index]);
        unsigned long long count = 0;
        // An end line whose count does not parse falls through to readFrame, which refuses it
        // because its first word is not "f".
        if (line.size() == 2 && line[0] == "end" && readUnsigned(line[1], ~0ull, count)) {
            // The count shows whether frames were lost or added: after two frames "end 3" is
            // refused.
            if (count != frames.size())
                return damaged(index, "\"end " + std::to_string(frames.size()) + "\", the number of frames before it,");
            // The first test finds whole lines after the end line, the second a tail that has no
            // line end.
            if (index + 1 != lines.size() || begin != text.size()) {
                problem = "goes on after its end line, line " + std::to_string(index + 1);
                return Reading::Unusable;
            }
            return Reading::Whole;
        }
        Frame frame;
        if (!readFrame(line, static_cast<unsigned>(version), frame))
            return damaged(index, "a frame (\"f\", its time step and its key codes) or the end line");
        frames.push_back(std::move(frame));
    }
    // Each complete line after the header was a good frame but no end line came, so the frames
    // stay for use; there may be none.
    problem = "is cut short after frame " + std::to_string(frames.size());
    return Reading::CutShort;
}

std::string WalkRecording::levelProblem(const std::string& name, const std::string& hash) const
{
    // Both names come from files, the recording's and the level's, and go to a terminal.
    const std::string recorded = printableText(levelName);
    const std::string given = printableText(name);
    if (levelHash.empty()) {
        if (name != levelName)
            return "was recorded on the built-in level \"" + recorded + "\", not on \"" + given +
                   "\"; replay it without --level";
        if (hash == formatOneLevelHash)
            return "";
        return std::string("is of format 1, which keeps no level hash, and was recorded on the built-in level, ") +
               "whose text hash is " + formatOneLevelHash + ", not on this \"" + given + "\" with text hash " +
               printableText(hash) + "; replay it on the built-in level as the program ships it";
    }
    if (name == levelName && hash == levelHash)
        return "";
    // levelHash goes in as it is, since read lets through only hexadecimal digits; the hash passed
    // in by the caller goes through printableText.
    return "was recorded on the level \"" + recorded + "\" with text hash " + levelHash + ", not on \"" + given +
           "\" with text hash " + printableText(hash) + "; replay it with the level it was recorded on";
}
