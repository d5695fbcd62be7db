// Every way the run tree can be broken, met as a user meets it: the program's own message, its exit status,
// and never a crash or a hang.
#include "picture/PngWriter.h"
#include "support/BuildPaths.h"
#include "support/PictureFiles.h"
#include "support/PngBytes.h"
#include "support/ProgramRunner.h"
#include "RunTreeCopy.h"

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <utility>
#include <unistd.h>

namespace {

// One case of the parameterised test: how to spoil a private copy of the run tree, and what the
// program must then print and return. The fields with defaults come last, so that failure() can
// brace-initialise just the first six; a new field without a default, or one placed among those
// six, would shift that list.
struct FailureCase {
    // Becomes the test's name after each character other than a letter or digit is turned into an
    // underscore, so names must still differ once that is done.
    std::string name;
    // Runs in the test body, before the program starts, not while the list of cases is built.
    std::function<void(RunTreeCopy&)> breakTree;
    int status;             // the exit status the user sees
    std::string stdoutPart; // must appear in standard output ("" for none)
    bool stdoutEnds;        // the message is the last thing printed, without a line end
    std::string stderrPart; // must appear in standard error ("" for none)
    // Set in the program's environment (no value removes the variable): the machine it meets.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment = {};
    std::string stdoutStart = ""; // standard output begins with this line ("" for any); then comes its line tag
    bool lineTagged = false;      // the first line is followed by " + line: " and a line number
};

// Test logs name a case rather than dumping its bytes.
void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

// With the defaults, stdoutPart may stand anywhere in the output and standard error goes
// unchecked. An empty expected text means no check, not that the stream must be empty.
FailureCase failure(std::string name, std::function<void(RunTreeCopy&)> breakTree, int status, std::string stdoutPart,
                    bool stdoutEnds = false, std::string stderrPart = "")
{
    // Positional, in the order of the struct's fields; environment, stdoutStart and lineTagged
    // keep their defaults.
    return {std::move(name), std::move(breakTree), status, std::move(stdoutPart), stdoutEnds, std::move(stderrPart)};
}

// A case whose run tree is whole and whose machine lacks what the program needs.
FailureCase onMachine(std::string name, std::vector<std::pair<std::string, std::optional<std::string>>> environment,
                      int status, std::string stdoutPart, std::string stdoutStart = "", bool lineTagged = false)
{
    // The true asks for stdoutPart at the very end of the output. Where a case passes "" for it,
    // that check is skipped and stdoutStart alone decides.
    FailureCase c = failure(std::move(name), [](RunTreeCopy&) {}, status, std::move(stdoutPart), true);
    c.environment = std::move(environment);
    c.stdoutStart = std::move(stdoutStart);
    c.lineTagged = lineTagged;
    return c;
}

// Handed to each wait separately, so a case with status 0 may use it up twice: once for the
// window, once for the exit.
const double caseTimeout = 120.0;
// Several times what a whole run takes, and far below what a decompression bomb or a runaway script would.
const long caseMemoryMiB = 2048;

std::function<void(RunTreeCopy&)> removing(const std::string& path)
{
    // The path is captured by value here and in the helpers below, because the lambda is called
    // long after allCases() and its local strings are gone.
    return [path](RunTreeCopy& tree) { tree.remove(path); };
}

std::function<void(RunTreeCopy&)> replacing(const std::string& path, const std::string& text)
{
    // A string literal picks this overload, so replacing(path, "") leaves an existing but empty
    // file, which is another failure than a missing one.
    return [path, text](RunTreeCopy& tree) { tree.replace(path, text); };
}

std::function<void(RunTreeCopy&)> replacing(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return [path, bytes](RunTreeCopy& tree) { tree.replace(path, bytes); };
}

// The path made something other than a regular file: made by the given call on the path in the copy.
std::function<void(RunTreeCopy&)> makingInstead(const std::string& path, std::function<void(const std::string&)> make)
{
    // The order matters: mkfifo and mkdir both fail on a path that already exists, so the regular
    // file has to go first. make gets the full path inside the copy, not the one relative to the
    // run tree.
    return [path, make](RunTreeCopy& tree) {
        tree.remove(path);
        make(tree.directory() + "/" + path);
    };
}

std::function<void(RunTreeCopy&)> asFifo(const std::string& path)
{
    // Opening a FIFO for reading blocks until a writer comes, and none ever does here. A program
    // that opened it without looking at its type first would hang, which the test sees as a
    // timeout.
    return makingInstead(path, [](const std::string& at) { mkfifo(at.c_str(), 0644); });
}

std::function<void(RunTreeCopy&)> asDirectory(const std::string& path)
{
    return makingInstead(path, [](const std::string& at) { mkdir(at.c_str(), 0755); });
}

// A sparse file: its size costs no disk.
std::function<void(RunTreeCopy&)> asSparseFile(const std::string& path, off_t size)
{
    return makingInstead(path, [size](const std::string& at) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before truncate() extends the file. Only these four bytes are written; the rest is a
        // hole that reads as zeros.
        std::ofstream(at, std::ios::binary) << "\x89PNG";
        if (truncate(at.c_str(), size) != 0)
            std::perror(at.c_str());
    });
}

std::function<void(RunTreeCopy&)> rewriting(const std::string& path,
                                            std::function<std::vector<uint8_t>(std::vector<uint8_t>)> change)
{
    // Starts from the file's original bytes and hands change its own copy of them, so the change
    // can edit and return its argument.
    return [path, change](RunTreeCopy& tree) { tree.replace(path, change(tree.original(path))); };
}

// Overwrites four bytes in the host's byte order. An offset too near the end leaves the bytes as
// they were, so a wrong offset shows up as a case whose file was never broken.
void putInt(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    if (offset + 4 <= bytes.size())
        std::memcpy(bytes.data() + offset, &value, 4);
}

// Reads what putInt writes, in the same byte order, and gives 0 when fewer than four bytes are
// left at the offset.
int32_t getInt(const std::vector<uint8_t>& bytes, size_t offset)
{
    // memcpy rather than a pointer cast, since these offsets follow names of varying length and
    // need not be aligned for an int32_t.
    int32_t value = 0;
    if (offset + 4 <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// The same picture as a 24-bit PNG without alpha.
std::vector<uint8_t> asRgbPng(const std::string& path)
{
    // Reads the picture from the run tree itself, not from a test's copy.
    return encodePng(loadPicture(std::string(DUNGEON_RUN_DIR) + "/" + path), PngChannels::Rgb);
}

// A shader source and the program name that the fatal message gives when that file fails. The two
// names often differ, and several files share one program name.
struct ShaderFile {
    const char* file;
    const char* program;
};

const ShaderFile shaderFiles[] = {
    {"multiLight.vert", "multiLight"},       {"multiLight.frag", "multiLight"},
    {"guiShader.vert", "gui"},               {"guiShader.frag", "gui"},
    {"shadowMap.vert", "depth"},             {"shadowMap.frag", "depth"},
    {"torchParticle.vert", "torch"},         {"torchParticle.frag", "torch"},
    {"bloomShader.vert", "bloom"},           {"bloomShader.frag", "bloom"},
    {"brightPassShader.vert", "brightpass"}, {"brightPassShader.frag", "brightpass"},
    {"hBlur.vert", "hBlur"},                 {"blur.frag", "hBlur"},
    {"vBlur.vert", "vBlur"},                 {"particleShader.vert", "torch"},
    {"particleShader.frag", "torch"},
};

// A model's file name without its extension, and the word for it in the "Could not read ... model"
// message.
struct ModelFileName {
    const char* file;
    const char* what;
};

const ModelFileName modelFiles[] = {
    {"dungeon_wall_01", "wall"},     {"floor", "floor"},       {"ceiling", "ceiling"},
    {"dungeon_pillar", "pillar"},    {"torch_holder", "torch holder"}, {"torch", "torch"},
    {"iron_portcullis", "portcullis"}, {"gold", "gold"},       {"dragon_statue", "dragon"},
};

// Names without folder or extension; the loops in allCases() add "assets/texture/" and ".png".
const char* materialImages[] = {
    "brickwall_stone_root_dif", "brickwall_stone_root_normal", "brickwall_stone_root_spec",
    "dungeon_floor_dif",        "dungeon_floor_normal",        "dungeon_floor_spec",
    "brick_pillar_dif",         "brick_pillar_normal",         "brick_pillar_spec",
    "dungeon_torch_holder_dif", "dungeon_torch_holder_normal", "dungeon_torch_holder_spec",
    "torch_dif",                "torch_normal",                "torch_spec",
    "dungeon_portcullis_dif",   "dungeon_portcullis_normal",   "dungeon_portcullis_spec",
    "gold_diffuse",             "gold_normal",                 "gold_specular",
    "dragon_statue_dif",        "dragon_statue_normal",        "dragon_statue_spec",
};

// Paths below assets/ with their extension, since these lie in several folders and one extension
// is in capitals.
const char* otherImages[] = {
    "texture/torch_flame.png",          "texture/smoke_01.png",           "texture/glitter_silver.png",
    "portraits/human_female_01.png",    "portraits/human_female_02.png",  "portraits/human_male_01.png",
    "portraits/human_male_02.png",      "portraits/human_male_03.png",    "portraits/minotaur_female_01.png",
    "portraits/minotaur_male_01.png",   "portraits/portrait_dead.png",    "fonts/averia_bold_17.PNG",
};

// Builds the whole list without touching any file: each case only carries a function that does its
// damage later, on the copy its own test makes.
std::vector<FailureCase> allCases()
{
    std::vector<FailureCase> cases;
    // SDL is told to use x11 while DISPLAY is removed from the environment, so the result does not
    // depend on the display the tests themselves run under.
    cases.push_back(onMachine("no_video_device", {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", std::nullopt}}, 1,
                              "Unable to initialize SDL: x11 not available\n"));
    // stdoutPart is empty, so only the beginning is compared, as the rest of the message may vary.
    // With lineTagged false, the test also demands that this one line is the whole output.
    cases.push_back(onMachine("no_opengl_window", {{"SDL_VIDEODRIVER", "dummy"}}, 1, "",
                              "Unable to create window: "));
    // A driver that offers less than 3.2 core: no context, so no versions, and GLEW cannot start.
    cases.push_back(onMachine("no_gl_3_2_context", {{"MESA_GL_VERSION_OVERRIDE", "3.1"}}, 255,
                              "GL_VERSION: (null)\nGL_SHADER_VERISON: (null)\nGLEW_Error: Missing GL version\n",
                              "SDL Error: ", true));
    for (const ShaderFile& shader : shaderFiles) {
        const std::string path = std::string("assets/shader/") + shader.file;
        // Expected texts are compared byte for byte, spelling included, so they have to change
        // together with the program's own messages.
        const std::string fatal = std::string("Shader fuckup (") + shader.program + "): ";
        // The two messages follow each other with no line end or space between them, which is why
        // the strings are simply joined.
        cases.push_back(failure(std::string("shader_missing_") + shader.file, removing(path), 1,
                         "File '" + path + "' nbot found" + fatal));
    }
    // Both pairs must have one type for the braced list to deduce; the functions decay to pointers
    // of the same signature, so they do. The word is used twice, in the case's name and in the
    // expected message.
    for (const auto& [make, kind] : {std::pair{asFifo, "FIFO"}, std::pair{asDirectory, "directory"}}) {
        const std::string path = "assets/shader/blur.frag";
        cases.push_back(failure(std::string("shader_") + kind, make(path), 1,
                                "File '" + path + "' is a " + kind + ", not a regular fileShader fuckup (hBlur): "));
    }
    // One byte past the bound: refused unread, with the file and the bound.
    cases.push_back(failure("shader_over_its_bound",
                     replacing("assets/shader/guiShader.frag", "#version 150\n" + std::string(262132, ' ')), 1,
                     "File 'assets/shader/guiShader.frag' is 262145 bytes, more than the 262144 it may haveShader "
                     "fuckup (gui): "));
    // Only the prefix is expected, because the text of a compile error differs from one graphics
    // driver to another.
    cases.push_back(failure("shader_that_does_not_compile",
                     replacing("assets/shader/bloomShader.frag", "#version 150\nvoid main() { this is not glsl }\n"), 1,
                     "Shader fuckup (bloom): "));

    // Ten kinds of damage for each of the nine models, 90 cases in all. Each has to end with the
    // same message as the last thing printed, so nothing may be printed after a model is refused.
    for (const ModelFileName& model : modelFiles) {
        const std::string path = std::string("assets/model/") + model.file + ".model";
        const std::string message = std::string("Could not read ") + model.what + " model";
        const std::string stem = std::string("model_") + model.file;
        cases.push_back(failure(stem + "_missing", removing(path), 1, message, true));
        cases.push_back(failure(stem + "_empty", replacing(path, ""), 1, message, true));
        cases.push_back(failure(stem + "_fifo", asFifo(path), 1, message, true));
        for (int part : {1, 2, 3}) {
            cases.push_back(failure(stem + "_truncated_" + std::to_string(part), rewriting(path, [part](std::vector<uint8_t> b) {
                                 // Multiplies before dividing, so a file of 1000 bytes is cut to
                                 // 250, 500 and 750. The cuts fall at different depths of the file
                                 // and so reach different reads of the loader.
                                 b.resize(b.size() * part / 4);
                                 return b;
                             }),
                             1, message, true));
        }
        cases.push_back(failure(stem + "_absurd_mesh_count", rewriting(path, [](std::vector<uint8_t> b) {
                             // The mesh count lies at byte 8. This is the largest int32_t, so a
                             // loader that reserved room for that many meshes before checking
                             // would run into the memory limit.
                             putInt(b, 8, 0x7fffffff);
                             return b;
                         }),
                         1, message, true));
        cases.push_back(failure(stem + "_absurd_vertex_count", rewriting(path, [](std::vector<uint8_t> b) {
                             // The int at 12 is a length, followed by that many bytes and 64 more,
                             // then the vertex count. With a length of 4 the count lies at 12 + 4
                             // + 4 + 64 = 84. At 176 bytes a vertex, 0x7ffffff0 vertices would
                             // take about 352 GiB, and the product does not fit in 32 bits.
                             putInt(b, 12 + 4 + static_cast<size_t>(getInt(b, 12)) + 64, 0x7ffffff0);
                             return b;
                         }),
                         1, message, true));
        cases.push_back(failure(stem + "_index_beyond_its_vertices", rewriting(path, [](std::vector<uint8_t> b) {
                             const size_t vertexCount = 12 + 4 + static_cast<size_t>(getInt(b, 12)) + 64;
                             // Past the vertex count come the vertices, 176 bytes each, then the
                             // index count, then the indices. With the vertex count at 84 and 10
                             // vertices, the first index lies at 84 + 4 + 1760 + 4 = 1852.
                             const size_t firstIndex =
                                 vertexCount + 4 + static_cast<size_t>(getInt(b, vertexCount)) * 176 + 4;
                             // Indices run from 0 to count - 1, so the count itself is the
                             // smallest value that is out of range; it catches a check that is off
                             // by one.
                             putInt(b, firstIndex, getInt(b, vertexCount));
                             return b;
                         }),
                         1, message, true));
        cases.push_back(failure(stem + "_no_mesh_record", rewriting(path, [](std::vector<uint8_t> b) {
                             // A count of zero leaves a file that can be read without error yet
                             // holds nothing to draw; it must be refused like a damaged one.
                             putInt(b, 8, 0);
                             return b;
                         }),
                         1, message, true));
    }

    for (const char* image : materialImages) {
        const std::string path = std::string("assets/texture/") + image + ".png";
        cases.push_back(failure(std::string("image_missing_") + image, removing(path), 1, "Image load error: "));
    }
    // One image of each kind, going by the endings: a _dif, a _normal and a _specular.
    for (const char* image : {"brickwall_stone_root_dif", "dungeon_floor_normal", "gold_specular"}) {
        const std::string path = std::string("assets/texture/") + image + ".png";
        cases.push_back(failure(std::string("image_not_png_") + image, replacing(path, "this is no picture"), 1,
                         "Image load error: "));
    }
    for (const char* image : otherImages) {
        cases.push_back(failure(std::string("image_missing_") + image, removing(std::string("assets/") + image), 1, "Image load error: "));
    }
    // Damaged PNGs that the image library would loop on for ever: one of each kind of picture.
    for (const char* image : {"texture/dungeon_floor_normal.png", "texture/torch_flame.png",
                              "portraits/human_male_02.png", "fonts/averia_bold_17.PNG"}) {
        const std::string path = std::string("assets/") + image;
        // Byte 33 is where the first chunk after the header starts: 8 bytes of signature and 25 of
        // IHDR (4 length, 4 type, 13 data, 4 checksum).
        cases.push_back(failure(std::string("image_damaged_") + image,
                                [path](RunTreeCopy& tree) { tree.replace(path, pngWithOverlongGamma()); }, 1,
                                "Image load error: " + path + ": damaged PNG: the gAMA chunk at byte 33 claims "
                                "1127 bytes, past the end of the file",
                                true));
    }
    // Whatever stands in place of an image is refused before a byte of it is read, and named.
    for (const char* image : {"texture/dungeon_floor_normal.png", "texture/torch_flame.png",
                              "portraits/human_male_02.png", "fonts/averia_bold_17.PNG"}) {
        const std::string path = std::string("assets/") + image;
        const std::string fault = "Image load error: " + path + ": ";
        cases.push_back(failure(std::string("image_directory_") + image, asDirectory(path), 1,
                                fault + "is a directory, not a regular file", true));
        cases.push_back(failure(std::string("image_fifo_") + image, asFifo(path), 1,
                                fault + "is a FIFO, not a regular file", true));
        // At four bytes a pixel this would be 3.6 GB, beyond caseMemoryMiB, so the size has to be
        // refused from the header, before pixels are allocated. The expected text stops before the
        // upper limit, which may therefore change without breaking the case.
        cases.push_back(failure(std::string("image_declaring_30000_square_") + image,
                                replacing(path, pngDeclaring(30000, 30000)), 1,
                                fault + "the image declares 30000 x 30000 pixels; a side may have 1 to "));
        // The other end of the range: a width of 0 is refused although the height of 16 is in
        // order.
        cases.push_back(failure(std::string("image_declaring_0_wide_") + image, replacing(path, pngDeclaring(0, 16)),
                                1, fault + "the image declares 0 x 16 pixels; a side may have 1 to "));
    }
    const std::string specular = "assets/texture/gold_specular.png";
    // 60000 x 60000 is 3,600,000,000 pixels, more than a signed 32-bit int can hold, so this also
    // catches a size check whose own product overflows.
    cases.push_back(failure("image_declaring_60000_square", replacing(specular, pngDeclaring(60000, 60000)), 1,
                            "Image load error: " + specular + ": the image declares 60000 x 60000 pixels"));
    // The content decides, not the file name: this is a well-formed picture of another format, and
    // one that would be huge once drawn.
    cases.push_back(failure("image_svg_named_png",
                            replacing(specular, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30000\" "
                                                "height=\"30000\"><rect width=\"30000\" height=\"30000\"/></svg>"),
                            1, "Image load error: " + specular + ": the file is not a PNG image", true));
    cases.push_back(failure("image_empty", replacing(specular, ""), 1,
                            "Image load error: " + specular + ": the file is empty, not a PNG image", true));
    // 64 << 20 is 67108864, and one byte more is the smallest size refused. off_t{64} makes the
    // shift happen in the file-size type.
    cases.push_back(failure("image_over_64_MiB", asSparseFile(specular, (off_t{64} << 20) + 1), 1,
                            "Image load error: " + specular + ": is 67108865 bytes, more than the 67108864 it may have",
                            true));
    // The one image case that must succeed: status 0 makes the test wait for the window and close
    // it. No text is expected, so a normal start and exit are the whole check.
    cases.push_back(failure("image_24_bit_is_converted", [](RunTreeCopy& tree) {
                         const std::string path = "assets/texture/dungeon_floor_dif.png";
                         tree.replace(path, asRgbPng(path));
                     },
                     0, "", false, ""));

    const std::string fontDescription = "assets/fonts/averia_bold_17.xml";
    const std::string fontFault = "Font description error: " + fontDescription + ": ";
    cases.push_back(failure("font_description_missing", removing(fontDescription), 1, fontFault + "cannot be read"));
    cases.push_back(failure("font_description_fifo", asFifo(fontDescription), 1,
                            fontFault + "cannot be read: is a FIFO, not a regular file"));
    // Neither element is closed, so the parser fails and the message is that of an unreadable
    // file, unlike the next two cases, whose XML is well formed but incomplete.
    cases.push_back(failure("font_description_not_xml", replacing(fontDescription, "<font><chars>"), 1,
                     fontFault + "cannot be read"));
    cases.push_back(failure("font_description_without_chars",
                     replacing(fontDescription, "<font><description size=\"17\"/><texture width=\"256\" "
                                                "height=\"128\"/></font>"),
                     1, fontFault + "no \"chars\" element"));
    cases.push_back(failure("font_description_glyph_without_rect",
                     replacing(fontDescription, "<font><description size=\"17\"/><texture width=\"256\" "
                                                "height=\"128\"/><chars><char id=\"A\" offset=\"0 0\"/></chars>"
                                                "</font>"),
                     1, fontFault + "\"char\" on line 1 has no \"rect\" attribute"));

    // A broken script is not fatal: the complaint goes to standard error and the program still
    // opens its window, hence status 0 here and in most script cases below.
    cases.push_back(failure("lua_script_missing", removing("assets/lua/sample_script.lua"), 0, "", false,
                     "-- cannot open assets/lua/sample_script.lua"));
    // Stops after the file name, leaving the line number and the wording to Lua's parser.
    cases.push_back(failure("lua_syntax_error", replacing("assets/lua/sample_script.lua", "print(\"unclosed\"\n"), 0, "",
                     false, "-- assets/lua/sample_script.lua:"));
    // error() with a string puts the script's name and line in front of it, which gives the ":1:"
    // here.
    cases.push_back(failure("lua_runtime_error", replacing("assets/lua/sample_script.lua", "error(\"the torch went out\")\n"),
                     0, "", false, "-- assets/lua/sample_script.lua:1: the torch went out\n\n"));
    const std::string script = "assets/lua/sample_script.lua";
    cases.push_back(failure("lua_script_fifo", asFifo(script), 0, "", false,
                            "-- cannot open " + script + ": is a FIFO, not a regular file\n\n"));
    cases.push_back(failure("lua_script_directory", asDirectory(script), 0, "", false,
                            "-- cannot open " + script + ": is a directory, not a regular file\n\n"));
    const std::string overTime = "-- the start-up script ran for more than 5 seconds and was stopped\n";
    cases.push_back(failure("lua_endless_loop", replacing(script, "while true do end\n"), 0, "", false, overTime));
    // The inner pcall catches an error raised to stop the script, and the outer loop then starts
    // it again. One error is not enough to end this script, yet the result must be the same as for
    // the plain loop.
    cases.push_back(failure("lua_endless_loop_that_catches_its_stop",
                            replacing(script, "while true do pcall(function() while true do end end) end\n"), 0, "",
                            false, overTime));
    const std::string stuckLine = "-- the start-up script was still running after 10 seconds, in a finalizer where it "
                                  "cannot be stopped; the program ends\n";
    // The global kept holds the object until the Lua state is closed, so its finalizer first runs
    // then, after the script itself has ended normally.
    cases.push_back(failure("lua_endless_finalizer_at_close",
                            replacing(script, "kept = newproxy(true)\n"
                                              "getmetatable(kept).__gc = function() while true do end end\n"),
                            1, "", false, stuckLine));
    // Nothing refers to this object, so collectgarbage() runs its finalizer in the middle of the
    // script. Unlike a plain endless loop, both finalizer cases end the program with status 1.
    cases.push_back(failure("lua_endless_finalizer_while_running",
                            replacing(script, "getmetatable(newproxy(true)).__gc = function() while true do end end\n"
                                              "collectgarbage()\n"),
                            1, "", false, stuckLine));
    // Each string gets the counter at its end because Lua keeps equal strings only once; without
    // it the table would fill with references to a single string. At 1 MiB a round the 256 MiB are
    // used up after about 256 rounds, far below caseMemoryMiB.
    cases.push_back(failure("lua_endless_memory",
                            replacing(script, "local t = {}\nlocal i = 0\n"
                                              "while true do i = i + 1; t[i] = string.rep('x', 2^20) .. i end\n"),
                            0, "", false, "-- the start-up script took more than 256 MiB and was stopped\n"));
    const std::string exitLine = "-- os.exit in the start-up script ended the program before its start-up was done\n";
    // A script that exits with success must not pass for a program that ran: status 0 becomes 1
    // and the reason goes to standard error. A code other than 0, as in the last case, is kept.
    cases.push_back(failure("lua_exit_0", replacing(script, "os.exit(0)\n"), 1, "", false, exitLine));
    cases.push_back(failure("lua_exit_without_code", replacing(script, "os.exit()\n"), 1, "", false, exitLine));
    cases.push_back(failure("lua_exit_3", replacing("assets/lua/sample_script.lua", "os.exit(3)\n"), 3, "", false, ""));
    return cases;
}

class FailurePath : public ::testing::TestWithParam<FailureCase> {
};

} // namespace

// Breaks a fresh copy, runs the program in it and compares how it ended. The checks for timeout,
// memory and signal come before those on text, so a hang or a crash is reported as such and not
// merely as missing output.
TEST_P(FailurePath, EndsCleanlyWithItsMessage)
{
    const FailureCase& c = GetParam();
    RunTreeCopy tree(DUNGEON_RUN_DIR);
    c.breakTree(tree);
    ProgramRunner program(tree.directory() + "/dungeon", tree.directory());
    // Has to come before start(), because a process receives its environment when it is launched.
    // A value without content removes the variable.
    for (const auto& [name, value] : c.environment)
        program.setEnvironment(name, value);
    program.limitMemory(caseMemoryMiB);
    program.start();
    // A program that gets through its start-up is ended as a user ends it.
    if (c.status == 0) {
        // The window is the sign that start-up got through. Cases with another status skip this,
        // so a program that wrongly starts up stays open and is reported by the timeout below.
        const unsigned long window = program.waitForWindow("Hello GL", caseTimeout);
        ASSERT_NE(window, 0u);
        program.sendKey(window, "Escape");
    }
    const ProgramResult result = program.wait(caseTimeout);
    EXPECT_FALSE(result.timedOut);
    EXPECT_FALSE(result.overMemory);
    EXPECT_EQ(result.signal, 0) << "the program crashed";
    EXPECT_EQ(result.exitStatus, c.status) << result.out << result.err;
    if (!c.stdoutPart.empty()) {
        if (c.stdoutEnds) {
            // Guards the subtraction on the next line: with output shorter than the expected text
            // the unsigned difference would wrap and substr would throw. ASSERT leaves the test
            // here instead.
            ASSERT_GE(result.out.size(), c.stdoutPart.size()) << result.out;
            EXPECT_EQ(result.out.substr(result.out.size() - c.stdoutPart.size()), c.stdoutPart) << result.out;
        } else {
            EXPECT_NE(result.out.find(c.stdoutPart), std::string::npos) << result.out;
        }
    }
    if (!c.stdoutStart.empty()) {
        // rfind with position 0 can match only at the very beginning, so this is a "starts with"
        // test that does not search the rest of the output.
        EXPECT_EQ(result.out.rfind(c.stdoutStart, 0), 0u) << result.out;
        const size_t firstLineEnd = result.out.find('\n');
        ASSERT_NE(firstLineEnd, std::string::npos) << result.out;
        if (c.lineTagged) {
            const std::string tag = " + line: ";
            // If the first line is just "SDL Error: ", its line end is at 11, the nine-character
            // tag starts at 12 and the number at 21.
            const size_t number = firstLineEnd + 1 + tag.size();
            EXPECT_EQ(result.out.compare(firstLineEnd + 1, tag.size(), tag), 0) << result.out;
            // The bound is checked first, as the output may end with the tag. The cast is needed
            // because isdigit is undefined for negative char values.
            EXPECT_TRUE(number < result.out.size() && std::isdigit(static_cast<unsigned char>(result.out[number])))
                << result.out;
        } else {
            // The first line end must be the last character of the output, so anything printed
            // after the message fails the case.
            EXPECT_EQ(firstLineEnd + 1, result.out.size()) << "one line only: " << result.out;
        }
    }
    if (!c.stderrPart.empty()) {
        EXPECT_NE(result.err.find(c.stderrPart), std::string::npos) << result.err;
    }
}

INSTANTIATE_TEST_SUITE_P(BrokenRunTree, FailurePath, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<FailureCase>& test) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and requires them to be unique, so
                             // "image_fifo_texture/torch_flame.png" becomes
                             // "image_fifo_texture_torch_flame_png".
                             std::string name = test.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// Ctrl-C and SIGTERM end the program as they end any program, also while a start-up script keeps it busy.
TEST(StartupSignal, EndsTheProgramDuringStartUp)
{
    // Each signal gets its own tree and its own program, and the trace names the signal in a
    // failure.
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        RunTreeCopy tree(DUNGEON_RUN_DIR);
        // The flush is needed because output that does not go to a terminal is held in a buffer;
        // without it the word would not arrive while the loop runs.
        tree.replace("assets/lua/sample_script.lua", "print('looping')\nio.stdout:flush()\nwhile true do end\n");
        ProgramRunner program(tree.directory() + "/dungeon", tree.directory());
        program.limitMemory(caseMemoryMiB);
        program.start();
        // Waiting for the word makes sure the script is running before the signal is sent; a
        // signal sent earlier would test some other part of the start.
        ASSERT_TRUE(program.waitForOutput("looping", caseTimeout));
        program.sendSignal(signal);
        const ProgramResult result = program.wait(caseTimeout);
        EXPECT_FALSE(result.timedOut);
        // The program must have died of the signal itself. Catching it and leaving through exit()
        // would give an exit status instead and fail here.
        EXPECT_EQ(result.signal, signal) << result.out << result.err;
    }
}
