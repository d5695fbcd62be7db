// Text from a file made safe to print on a terminal, whatever bytes the file holds.
#pragma once

#include <string>

// The text with every control character written as an escape, a line end as \n and the others as \xNN, so that a
// line stays one line and nothing in it reaches the terminal as a command (ESC, BEL, NUL, the C1 controls). Bytes
// that are no UTF-8 are escaped as \xNN too, so that a terminal that takes another encoding sees no controls either;
// everything else, UTF-8 letters among them, is kept as it is.
std::string printableText(const std::string& text);
