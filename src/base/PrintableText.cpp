// Text from a file made safe to print on a terminal.
#include "base/PrintableText.h"

namespace {

// The length of the valid UTF-8 sequence of two bytes or more that starts at `at`, or 0.
size_t sequenceLength(std::string_view text, size_t at)
{
    const auto byte = [&](size_t offset) { return static_cast<unsigned char>(text[at + offset]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    // The range of the second byte is narrower after some leads: overlong forms, surrogates and code points above
    // U+10FFFF are no valid UTF-8.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + length > text.size() || byte(1) < low || byte(1) > high)
        return 0;
    for (size_t offset = 2; offset < length; ++offset)
        if (byte(offset) < 0x80 || byte(offset) > 0xBF)
            return 0;
    return length;
}

// The escapes the level's error lines have always used: a line end as \n, every other byte in hexadecimal.
void escape(unsigned char byte, std::string& out)
{
    if (byte == '\n') {
        out += "\\n";
        return;
    }
    static const char digits[] = "0123456789abcdef";
    out += "\\x";
    out += digits[byte >> 4];
    out += digits[byte & 0xF];
}

} // namespace

std::string printableText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F)
                escape(byte, out);
            else
                out += static_cast<char>(byte);
            ++at;
            continue;
        }
        const size_t length = sequenceLength(text, at);
        // U+0080 to U+009F are controls too: some terminals take U+009B as the start of a command.
        const bool control = length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) <= 0x9F;
        if (length == 0 || control) {
            for (size_t end = at + (length == 0 ? 1 : length); at < end; ++at)
                escape(static_cast<unsigned char>(text[at]), out);
            continue;
        }
        out.append(text, at, length);
        at += length;
    }
    return out;
}
