// Text from files as a terminal gets it: no control character and no broken UTF-8 reaches it raw.
#include "base/PrintableText.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct Case {
    const char* name;
    std::string text;
    std::string printed;
};

// A hex escape swallows every hex digit after it, so the C1 row splits its literal before 2J. The
// NUL row passes its length, 5, because a string made from the bare literal would end at the first
// NUL.
const Case cases[] = {
    {"plain", "Der Schatz!!", "Der Schatz!!"},
    {"clear screen", "\x1b[2Jgone", "\\x1b[2Jgone"},
    {"window title", "\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
    {"NUL and BEL", std::string("a\0b\ac", 5), "a\\x00b\\x07c"},
    {"line ends and tab", "one\ntwo\r\tthree", "one\\ntwo\\x0d\\x09three"},
    {"DEL", "x\x7fy", "x\\x7fy"},
    {"UTF-8 kept", "sch\xc3\xb6n \xe2\x82\xac \xf0\x9f\x94\xa5", "sch\xc3\xb6n \xe2\x82\xac \xf0\x9f\x94\xa5"},
    {"C1 command start", "\xc2\x9b" "2J", "\\xc2\\x9b2J"},
    {"U+00A0 is no control", "\xc2\xa0", "\xc2\xa0"},
    {"lone continuation", "a\x80z", "a\\x80z"},
    {"cut sequence", "\xe2\x82", "\\xe2\\x82"},
    {"cut sequence before ASCII", "\xe2\x82z", "\\xe2\\x82z"},
    {"overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
    {"overlong three bytes", "\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
    {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
    {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    {"backslash kept", "C:\\levels", "C:\\levels"},
    {"empty", "", ""},
};

} // namespace

TEST(PrintableText, EscapesControlsAndBrokenUtf8AndKeepsTheRest)
{
    for (const Case& c : cases) {
        const std::string printed = printableText(c.text);
        EXPECT_EQ(printed, c.printed) << c.name;
        // Backslashes are kept, so printed text is a fixed point: the four characters \x1b pass
        // through as they are. The price is that such text in a file prints just like a real
        // escape byte, and the output cannot be turned back.
        EXPECT_EQ(printableText(printed), printed) << c.name << ": escaping twice changes nothing";
    }
}
