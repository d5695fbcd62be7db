// Whether a program's output would hand the terminal a control character: the check of every text-from-a-file case.
#pragma once

#include <string>

// The first byte that a terminal would act on rather than show (below 0x20 but a line end, DEL, or the first byte
// of a C1 control in UTF-8); npos when there is none.
inline size_t firstRawControl(const std::string& text)
{
    for (size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const bool c1 = byte == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) <= 0x9F &&
                        static_cast<unsigned char>(text[at + 1]) >= 0x80;
        if ((byte < 0x20 && byte != '\n') || byte == 0x7F || c1)
            return at;
    }
    return std::string::npos;
}
