// Writes the seed corpus of the level reader's fuzz target: the level files it is given, and a few small levels.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Every seed goes through here; an existing file of the same name is emptied and written afresh.
bool writeSeed(const std::string& path, const std::string& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The close comes first in the condition so that the file is closed even after a short write.
    // It counts towards success because buffered bytes may reach the disk only now, and a full
    // disk shows up here.
    return fclose(file) == 0 && written;
}

// Each pair is a file name and its text. The text becomes a std::string by plain conversion, so a
// zero byte inside one would cut it short there.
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

// Arguments: level files to copy, then the corpus directory.
int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: level_seeds [LEVEL...] CORPUS\n");
        return 2;
    }
    const std::string corpus = argv[argc - 1];
    // The last argument is the corpus, so the loop stops before it; with one argument nothing is
    // copied and only the built-in levels are written. Naming copies by position keeps two inputs
    // of the same base name apart.
    for (int i = 1; i + 1 < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (!in || !writeSeed(corpus + "/given_" + std::to_string(i) + ".lua", text.str()))
            return 1;
    }
    for (const auto& level : levels) {
        if (!writeSeed(corpus + "/" + level[0], level[1]))
            return 1;
    }
    return 0;
}
