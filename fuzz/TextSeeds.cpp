// Writes seed corpora for the font description, text layout and level file fuzz targets: small descriptions of every
// shape the reader knows, the level's messages, and small levels beside the level files given, each level with the
// answer its contained reading sends back.
#include "game/WalkCheck.h"
#include "level/LevelAnswer.h"
#include "level/LevelCheck.h"
#include "level/LevelFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Succeeds only when every byte is written and the close succeeds too. A file already at the path
// is overwritten, and the directory must exist, since fopen creates none.
bool writeSeed(const std::string& path, const std::string& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    // The result is kept rather than returned at once, so that the file is closed after a short
    // write as well.
    const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose writes out what is still buffered, so a full disk may show only here; it stands first
    // in the condition so that it runs whatever the write gave.
    return fclose(file) == 0 && written;
}

// The level and, beside it, what its reading answers, read as the reader's child reads it.
bool writeLevelSeeds(const std::string& path, const std::string& text)
{
    level::LevelAnswer answer;
    if (level::LevelFile::readText(path, text, answer.description, answer.errors))
        level::LevelCheck::check(answer.description, answer.errors, answer.warnings, game::WalkCheck::warn);
    // Set after both steps, because the check can add errors to a level that was read without any.
    // A level that fails still gets its answer seed, one that carries the errors.
    answer.described = answer.errors.empty();
    return writeSeed(path, text) && writeSeed(path + ".answer", answer.encode());
}

// Pairs of file name and content. The content is taken as a C string, so it ends at its first zero
// byte.
const char* const descriptions[][2] = {
    {"three_glyphs.xml", "<font><description size=\"17\" family=\"f\" style=\"Bold\"/><texture width=\"64\" "
                         "height=\"32\"/><chars><char id=\"a\" advance=\"9\" offset=\"0 -4\" rect=\"0 0 8 12\"/>"
                         "<char id=\"A\" advance=\"10\" offset=\"1 -2\" rect=\"9 0 9 13\"/><char id=\"0\" "
                         "advance=\"8\" offset=\"0 -2\" rect=\"20 0 8 13\"/></chars></font>"},
    {"descending.xml", "<font><description size=\"9\"/><texture width=\"8\" height=\"8\"/><chars><g id=\"z\" "
                       "offset=\"0\" rect=\"0 0 1 1\"/><g id=\"&lt;\" offset=\"3 -2\" rect=\"1 1 2 2\"/><g id=\" \" "
                       "advance=\"4\" offset=\"0  0\" rect=\"0 0 0 0\"/><!-- gap --></chars></font>"},
    {"missing_rect.xml", "<font><description size=\"1\"/><texture width=\"1\" height=\"1\"/><chars><c id=\"x\" "
                         "offset=\"0 0\"/></chars></font>"},
    {"zero_atlas.xml", "<font><description size=\"1\"/><texture/><chars/></font>"},
};

// Each content starts with the four bytes the layout target copies into two 16-bit positions; the
// rest is the text. On a little-endian machine "@\x02\x70\x02" is 0x0240 and 0x0270, so 576 and
// 624. The literal of schatz.txt is split because a hex escape takes every hex digit after it, and
// the D and e of "Der" would be read as part of \x02.
const char* const texts[][2] = {
    {"muffig.txt", "@\x02\x70\x02Ganz schoen muffig hier unten"},
    {"schatz.txt", "@\x01\x80\x02" "Der Schatz!!"},
    {"lines.txt", "\x00\x00\x00\x00\nEin Drache!\nUnd ein Feuerball!"},
    {"outside.txt", "\xff\x7f\xff\x7f\x7f\x80\xff\x01\x1f"},
};

// Pairs of file name and level text, each using other statements of the level language. The last
// one computes its argument: the loop sums 1 to 100, so level is called with "n5050".
const char* const levels[][2] = {
    {"one_cell.lua", "level \"one\"\nmap [[\n.\n]]\nstart { 0, 0 }\nmessage { 0, 0, \"hi\", 600 }\n"},
    {"tiles.lua", "tile { 0, 0, pieces = { \"floor\", \"+x\" } }\ntile { 1, 0, walls = { [\"-x\"] = false } }\n"
                  "start { 1, 0, facing = 90 }\nroute { default = true, 2, \"forward\", 1, \"turn_left\" }\n"},
    {"props.lua", "model { \"m\", path = \"p\", material = \"s\" }\nmaterial { \"s\", diffuse = \"d\", normal = \"n\", "
                  "specular = \"s\" }\nprop { \"m\", 0, 0, at = { 1, 2, 3 }, rotate = { { 90, \"x\" } }, scale = 2 }\n"
                  "torch { at = { 0, 2, 0 }, color = { 255, 0, 0 }, flame = { 0, 2, 0 } }\nglitter { 0, 1, 0 }\n"},
    {"loop.lua", "local n = 0\nfor i = 1, 100 do n = n + i end\nlevel(\"n\" .. n)\n"},
};

} // namespace

int main(int argc, char** argv)
{
    // With fewer than three arguments the kind stays empty, matches none of the three names and
    // ends in the usage line.
    const std::string kind = argc >= 3 ? argv[1] : "";
    // Only the level kind takes files between the kind and the directory; the other two need
    // exactly three entries in argv.
    if ((kind != "description" && kind != "layout" && kind != "level") || (kind != "level" && argc != 3)) {
        fprintf(stderr, "usage: %s description|layout|level [level files...] <corpus directory>\n", argv[0]);
        return 2;
    }
    const std::string directory = argv[argc - 1];
    if (kind == "level") {
        // The last argument is the directory, so the loop stops before it. With "level a.lua b.lua
        // out", argc is 5 and i runs over 2 and 3, giving given_1.lua and given_2.lua. Numbering
        // keeps two inputs with the same base name apart.
        for (int i = 2; i + 1 < argc; ++i) {
            std::ifstream in(argv[i], std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            // A file that cannot be opened leaves the stream failed and ends the run. An empty
            // file does not: only the string stream is marked as failed, and an empty seed is
            // written.
            if (!in || !writeLevelSeeds(directory + "/given_" + std::to_string(i - 1) + ".lua", text.str()))
                return 1;
        }
        for (const auto& seed : levels)
            if (!writeLevelSeeds(directory + "/" + seed[0], seed[1]))
                return 1;
        return 0;
    }
    if (kind == "description") {
        for (const auto& seed : descriptions)
            if (!writeSeed(directory + "/" + seed[0], seed[1]))
                return 1;
        return 0;
    }
    // Only the layout kind is left here, the other two having returned.
    for (const auto& seed : texts) {
        // The position headers hold zero bytes, so the header and the text are taken apart.
        std::string bytes(seed[1], 4);
        // Stops at the literal's terminating zero, which is not added, so these seeds hold no
        // bytes after the text for the target to read as glyph metrics.
        bytes += std::string(seed[1] + 4);
        if (!writeSeed(directory + "/" + seed[0], bytes))
            return 1;
    }
    return 0;
}
