// Text from a file made safe to print on a terminal.
#pragma once

#include <string>
#include <string_view>

// The text with every control character (C0, DEL and the C1 range of U+0080 to U+009F) written as an escape (\n for a
// line end, \xNN for the others' bytes) and every byte that is not part of valid UTF-8 as \xNN; valid UTF-8 is kept.
// Backslashes stay as they are, so the result is printable and escaping it again changes nothing.
std::string printableText(std::string_view text);
