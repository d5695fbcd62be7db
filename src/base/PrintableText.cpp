// Printable text: UTF-8 read one character at a time, the controls and the bytes that are no UTF-8 escaped.
#include "base/PrintableText.h"

#include <cstdint>
#include <cstdio>

namespace {

void escape(std::string& out, unsigned char byte)
{
    char written[5];
    std::snprintf(written, sizeof written, "\\x%02x", byte);
    out += written;
}

// The length of the well-formed UTF-8 character of more than one byte at text[at], or 0 where there is none.
size_t characterLength(const std::string& text, size_t at)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    size_t length = 0;
    if (byte(0) >= 0xc2 && byte(0) <= 0xdf)
        length = 2;
    else if (byte(0) >= 0xe0 && byte(0) <= 0xef)
        length = 3;
    else if (byte(0) >= 0xf0 && byte(0) <= 0xf4)
        length = 4;
    if (length == 0 || at + length > text.size())
        return 0;
    uint32_t code = byte(0) & (0x7f >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80)
            return 0;
        code = code << 6 | (byte(i) & 0x3f);
    }
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool fits = code >= least[length] && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
    // The C1 controls are characters of two bytes; they are escaped byte by byte like any other control.
    return fits && !(code >= 0x80 && code <= 0x9f) ? length : 0;
}

} // namespace

std::string printableText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '\n') {
            out += "\\n";
            ++at;
        } else if (byte < 0x20 || byte == 0x7f) {
            escape(out, byte);
            ++at;
        } else if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++at;
        } else if (const size_t length = characterLength(text, at)) {
            out.append(text, at, length);
            at += length;
        } else {
            escape(out, byte);
            ++at;
        }
    }
    return out;
}
