// What the page's address may fix, read from its name=value parts.
#include "PageOptions.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The C library's readers also take leading spaces and a sign; an address option is a bare number.
bool startsWithNumber(const char* text)
{
    return std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.';
}

// Accepts a finite number above zero that fills the whole text, and leaves seconds as it was
// otherwise.
bool positiveSeconds(const char* text, float& seconds)
{
    if (!startsWithNumber(text))
        return false;
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    // A lone "." passes the first check but gives strtof nothing to read, "1.5s" leaves a rest,
    // and "1e99" overflows to infinity; all are refused, as is 0.
    if (end == text || *end != '\0' || !std::isfinite(value) || !(value > 0.0f))
        return false;
    seconds = value;
    return true;
}

bool onOrOff(const char* text, bool& on)
{
    // Whole texts are compared, so "01", "true" and an empty value are refused.
    if (std::strcmp(text, "0") != 0 && std::strcmp(text, "1") != 0)
        return false;
    on = text[0] == '1';
    return true;
}

bool unsignedNumber(const char* text, unsigned& number)
{
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    // strtoul would take "-1" and wrap it to a huge number, so the first character must be a
    // digit; this refuses an empty value too.
    if (!std::isdigit(static_cast<unsigned char>(text[0])) || *end != '\0' || value > 0xFFFFFFFFul)
        return false;
    number = static_cast<unsigned>(value);
    return true;
}

// A file name of letters, digits, - and _, so that the address names no path outside assets/levels/.
bool levelName(const char* text, std::string& level)
{
    // An empty name is refused here, since the loop below would let it through.
    const size_t length = std::strlen(text);
    if (length == 0 || length > 64)
        return false;
    for (size_t i = 0; i < length; ++i) {
        if (!std::isalnum(static_cast<unsigned char>(text[i])) && text[i] != '-' && text[i] != '_')
            return false;
    }
    level = text;
    return true;
}

} // namespace

// Goes through the arguments in order, so a repeated name takes its last value. Reading ends at
// the first bad value, with the options before it already stored. The pointers in rejected and
// ignored point into argv, not to copies.
bool parsePageOptions(int argc, char** argv, PageOptions& options, const char*& rejected,
                      std::vector<const char*>& ignored)
{
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // Set before the value is checked, so that each early return already names its argument;
        // cleared once all have passed.
        rejected = argument;
        if (std::strncmp(argument, "dt=", 3) == 0) {
            if (!positiveSeconds(argument + 3, options.fixedStep))
                return false;
        } else if (std::strncmp(argument, "seed=", 5) == 0) {
            if (!unsignedNumber(argument + 5, options.seed))
                return false;
            // Seed 0 is a valid choice and also the default, so a flag of its own tells a given
            // seed from none.
            options.seeded = true;
        } else if (std::strncmp(argument, "stop=", 5) == 0) {
            if (!positiveSeconds(argument + 5, options.stopAfter))
                return false;
        } else if (std::strncmp(argument, "route=", 6) == 0) {
            if (!onOrOff(argument + 6, options.withRoute))
                return false;
        } else if (std::strncmp(argument, "mute=", 5) == 0) {
            if (!onOrOff(argument + 5, options.mute))
                return false;
        } else if (std::strncmp(argument, "level=", 6) == 0) {
            if (!levelName(argument + 6, options.level))
                return false;
        } else {
            ignored.push_back(argument);
        }
    }
    rejected = nullptr;
    return true;
}
