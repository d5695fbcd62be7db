// Hostile command lines and outputs for every program: each ends with its one line and status, within its time and
// memory, and no file it was given is lost.
#include "support/BuildPaths.h"
#include "support/ProgramRunner.h"
#include "support/RawControls.h"
#include "RunTreeCopy.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// In the working directory: which file is made with which bytes before the run, to be found unchanged after it.
struct GivenFile {
    // Relative to the run tree's copy, as the program's own arguments are, so a row can name the
    // same file in both places. It may lie in a directory the tree lacks, such as
    // out/frame_000001.png, since the test makes the parent directories first.
    std::string path;
    // Compared whole after the run, so it may hold any byte. A literal with a NUL needs an
    // explicit length, or the string ends at the NUL.
    std::string bytes;
};

// One row of the table in allCases. The rows fill it by position, so a new member belongs at the
// end and with a default, or every row has to change. A row that sets only the last member still
// has to write nullptr for prepare before it.
struct HostileCase {
    // Becomes the last part of the test's name, with each character but letters and digits turned
    // into an underscore. Two names that differ only in such characters would clash.
    std::string name;
    // The program's file name, looked up at the top of the run tree's copy.
    std::string tool;
    std::vector<std::string> arguments;
    // Written before the run and compared after it. A path that the tree already has, such as the
    // start-up script, is replaced in the copy by the row's bytes.
    std::vector<GivenFile> given;
    // The exact status expected, with no default to fall back on. Only
    // level_info_texts_with_controls expects 0, because there the level is read well and just its
    // texts are hostile; the other rows expect 1 or 2.
    int status;
    std::string linePart; // on standard error, or on standard output for a program that reports there
    // For what cannot be written down as bytes in the table. It runs after the given files are in
    // place and before the program starts, with the copy's directory as its argument. What it
    // makes is not compared after the run.
    std::function<void(const std::string& directory)> prepare = nullptr;
    // In bytes; 0 sets no limit. A row that plays a full disk picks a limit above the size of the
    // old file and below that of the new one: old.wav has 3000 bytes and the limit is 4000, so the
    // old track fits and the new one fails partway.
    long fileSizeLimit = 0;
};

// GoogleTest finds this by the argument's namespace, so it has to stay in the same one as
// HostileCase. Without it a failure would print the raw bytes of the row.
void PrintTo(const HostileCase& c, std::ostream* out)
{
    *out << c.name;
}

// In seconds, for one program from its start to its end; a program still running then is killed
// and fails its case.
const double caseTimeout = 60.0;
// Below the size of the sparse files on purpose: 3 << 30 bytes are 3072 MiB, so a program that
// reads such a file whole into memory passes 2048 MiB and is killed, while one that refuses it
// early stays far under.
const long caseMemoryMiB = 2048;

// Ends with its own line end, as the texts built around it add none. Each of the ten actions has a
// key of its own here, so a row that wants a clash changes one number: end_light=119 repeats the
// key of forward.
const std::string keysLine = "keys forward=119 back=115 left=113 right=101 turn_left=97 turn_right=100 dismiss=13 "
                             "cast=108 end_light=107 quit=27\n";
const std::string recording = "dungeon-walk 1\nseed 7\nroute yes\n" + keysLine + "f 0.1\nend 1\n";

std::string withKeys(const std::string& keys)
{
    return "dungeon-walk 1\nseed 7\nroute yes\n" + keys + "f 0.1\nend 1\n";
}

// Gives "" when times is 0 or less. The line brings its own line end, and the row that uses this
// for 722 frames has to close with the same count, "end 722".
std::string repeated(const std::string& line, int times)
{
    std::string lines;
    for (int i = 0; i < times; ++i)
        lines += line;
    return lines;
}

// Eight corners and six four-sided faces, numbered from 1 as OBJ files do. It has to be a model
// that imports well, or the row for the full disk would end at the reading and never reach the
// write it is about.
const std::string cubeObj = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
                            "f 1 2 3 4\nf 5 8 7 6\nf 1 5 6 2\nf 2 6 7 3\nf 3 7 8 4\nf 5 1 4 8\n";

// A sparse file of zeros: large to the reader, nothing on the disk.
std::function<void(const std::string&)> sparseFile(const std::string& path, off_t size)
{
    // Path and size are captured by copy, because the function runs inside the test, long after
    // this call and its arguments are gone.
    return [path, size](const std::string& directory) {
        // Makes the empty file, which truncate needs as it does not create one. The stream is a
        // temporary, so the file is closed again by the end of this statement.
        std::ofstream(directory + "/" + path).flush();
        // Growing a file this way leaves a hole that reads as zeros. A failed ASSERT returns from
        // this function alone: the case is marked as failed, but the test goes on to run the
        // program.
        ASSERT_EQ(truncate((directory + "/" + path).c_str(), size), 0);
    };
}

// Called once for the whole suite, outside any test, so the level texts come from the run tree
// itself and not from a case's copy. readFile gives "" for a file it cannot read, so a missing
// level raises no error here.
std::vector<HostileCase> allCases()
{
    // Relative, so that the same text serves as the argument, as the given file's path and as a
    // part of the expected message.
    const std::string script = "assets/lua/sample_script.lua";
    const std::string texture = "assets/texture/gold_normal.png";
    const std::string levelPath = "assets/levels/dungeon.lua";
    // The text of a good level, for rows that need one and change one thing: a comment added at
    // its end makes another text of the same level, and an added tile at (100000, 0) makes just
    // that tile wrong.
    const std::string level = readFile(std::string(DUNGEON_RUN_DIR) + "/" + levelPath);
    // Texts that a terminal acts on: a clear-screen, a title change, a bell, a NUL (as the Lua escapes write them).
    const std::string cell = readFile(std::string(DUNGEON_RUN_DIR) + "/assets/levels/cell.lua");
    // The doubled backslashes put the escapes themselves into the file, and Lua turns them into
    // bytes. Lua counts in decimal, so \27 is the byte 0x1b and the expected message shows it as
    // \x1b. Lua takes up to three digits for an escape, so a digit added right after one would
    // change the byte.
    const std::string hostileTexts =
        cell + "model { \"gold\\27]0;t\\7\", path = \"assets/model/gold.model\", material = \"torch\" }\n"
               "prop { \"gold\\27]0;t\\7\", 0, 0, at = { 0, 0, 0 } }\n"
               "message { 0, 0, \"\\27[2J\\27]0;owned\\7 and \\0 too\" }\n";
    // Here the bytes themselves are in the name, which serves as a file name and as a level's
    // name. A C++ hex escape runs on for as long as hex digits follow, so the character after each
    // one must not be such a digit.
    const std::string hostileName = "m\x1b]0;owned\x07\x1b[2J";
    // The same name as a program should print it, each control byte as a backslash, an x and two
    // hex digits. Change it together with hostileName, since the rows give the one and expect the
    // other.
    const std::string shownName = "m\\x1b]0;owned\\x07\\x1b[2J";
    // Rows that look alike reach different checks. 1e-30 still fits a float and gives too many
    // frames, while 1e-50 is below the smallest float and becomes 0. The NUL row passes the length
    // 10 because its line has ten bytes, the NUL among them. old.png starts with the PNG
    // signature, so that it counts as a picture that may be replaced and the run gets as far as
    // the failing write.
    return {
        {"film_sheet_over_the_replay", "dungeon-film", {"--replay", "walk.rec", "--sheet", "walk.rec"},
         {{"walk.rec", recording}}, 1, "--sheet walk.rec is the recording being replayed; give another file"},
        {"film_frame_over_the_replay", "dungeon-film", {"--replay", "out/frame_000001.png", "--out", "out", "--every", "1"},
         {{"out/frame_000001.png", recording}}, 1, "out/frame_000001.png is the recording being replayed"},
        {"film_seconds_1e30", "dungeon-film", {"--seconds", "1e30"}, {}, 2, "is more than 1000000 frames"},
        {"film_seconds_1e7", "dungeon-film", {"--seconds", "1e7"}, {}, 2, "is more than 1000000 frames"},
        {"film_dt_1e-30", "dungeon-film", {"--dt", "1e-30"}, {}, 2, "is more than 1000000 frames"},
        {"film_dt_0_as_a_float", "dungeon-film", {"--dt", "1e-50"}, {}, 2, "'1e-50' is 0 as a float"},
        {"film_out_empty", "dungeon-film", {"--seconds", "0.1", "--every", "1", "--out", ""}, {}, 2,
         "--out needs a directory name"},
        {"film_out_inside_a_file", "dungeon-film", {"--seconds", "0.1", "--every", "1", "--out", "a_file/frames"},
         {{"a_file", "kept"}}, 1, "cannot make the directory a_file/frames for --out: Not a directory"},
        {"film_out_in_proc", "dungeon-film", {"--seconds", "0.1", "--every", "1", "--out", "/proc/frames"}, {}, 1,
         "cannot make the directory /proc/frames for --out"},
        {"film_out_dev_full", "dungeon-film", {"--seconds", "0.1", "--every", "1", "--out", "/dev/full"}, {}, 1,
         "cannot make the directory /dev/full for --out"},
        // 722 frames of half a second put 722 frames on the sheet, 91 rows, which take two pages; none is drawn.
        {"film_sheet_page_over_the_replay", "dungeon-film", {"--replay", "walk-1.png", "--sheet", "walk.png"},
         {{"walk-1.png", "dungeon-walk 1\nseed 7\nroute yes\n" + keysLine + repeated("f 0.5\n", 722) + "end 722\n"}},
         1, "walk-1.png, page 1 of --sheet walk.png, is the recording being replayed; give another file"},
        {"film_sheet_interval_1e-9", "dungeon-film", {"--seconds", "0.1", "--sheet", "s.png", "--sheet-interval", "1e-9"},
         {}, 1, "--sheet-interval 1e-09 puts more than 10000 frames on the sheet"},
        {"film_sheet_interval_1e-30", "dungeon-film",
         {"--seconds", "0.1", "--sheet", "s.png", "--sheet-interval", "1e-30"}, {}, 1,
         "--sheet-interval 1e-30 puts more than 10000 frames on the sheet"},
        {"film_at_after_the_run", "dungeon-film", {"--seconds", "0.1", "--at", "100"}, {}, 1,
         "--at 100 lies outside the run, which ends at 0.1083 s"},
        {"film_replay_dev_zero", "dungeon-film", {"--replay", "/dev/zero"}, {}, 1, "/dev/zero is not a walk recording"},
        {"film_replay_3_GB_non_recording", "dungeon-film", {"--replay", "big.bin"}, {}, 1,
         "big.bin is not a walk recording", sparseFile("big.bin", off_t{3} << 30)},
        {"film_replay_nul_in_a_line", "dungeon-film", {"--replay", "walk.rec"},
         {{"walk.rec", withKeys(keysLine) + std::string("f 0.1\0 27\n", 10)}}, 1, "walk.rec has a NUL byte in line 7"},
        {"film_replay_two_actions_on_one_key", "dungeon-film", {"--replay", "walk.rec"},
         {{"walk.rec", withKeys("keys forward=119 back=115 left=113 right=101 turn_left=97 turn_right=100 dismiss=13 "
                                "cast=108 end_light=119 quit=27\n")}},
         1, "walk.rec has a keys line, line 4, that binds both forward and end_light to key 119"},
        {"film_replay_action_on_f12", "dungeon-film", {"--replay", "walk.rec"},
         {{"walk.rec", withKeys("keys forward=119 back=115 left=113 right=101 turn_left=97 turn_right=100 dismiss=13 "
                                "cast=1073741893 end_light=107 quit=27\n")}},
         1, "walk.rec has a keys line, line 4, that binds cast to F12, which takes screenshots"},
        {"film_replay_level_name_with_controls", "dungeon-film", {"--replay", "walk.rec"},
         {{"walk.rec", "dungeon-walk 2\nseed 7\nroute yes\n" + keysLine + "level " + hostileName +
                           " 0123456789abcdef\nrules open\nf 0.1\nend 1\n"}},
         1, "walk.rec was recorded on the level \"" + shownName + "\" with text hash 0123456789abcdef"},
        {"film_replay_format_one_on_another_dungeon", "dungeon-film", {"--replay", "walk.rec", "--level", "mine.lua"},
         {{"walk.rec", recording}, {"mine.lua", level + "-- the same level, but another text\n"}}, 1,
         "walk.rec is of format 1, which keeps no level hash, and was recorded on the built-in level"},
        {"film_script_exit_0", "dungeon-film", {"--seconds", "0.1"}, {{script, "os.exit(0)\n"}}, 1,
         "-- os.exit in the start-up script ended the program before its start-up was done"},
        {"film_wav_empty_name", "dungeon-film", {"--seconds", "0.1", "--wav", ""}, {}, 2, "--wav needs a file name"},
        {"film_wav_over_the_replay", "dungeon-film", {"--replay", "walk.rec", "--wav", "./walk.rec"},
         {{"walk.rec", recording}}, 1, "--wav ./walk.rec is the recording being replayed; give another file"},
        {"film_wav_over_a_directory", "dungeon-film", {"--seconds", "0.1", "--wav", "assets"}, {}, 1,
         "cannot write assets: it is a directory, not a sound file"},
        {"film_wav_dev_full", "dungeon-film", {"--seconds", "0.1", "--wav", "/dev/full"}, {}, 1,
         "cannot write /dev/full: it is a device, not a sound file"},
        {"film_wav_in_a_missing_directory", "dungeon-film", {"--seconds", "0.1", "--wav", "nowhere/track.wav"}, {}, 1,
         "cannot write nowhere/track.wav: No such file or directory"},
        {"film_wav_inside_a_file", "dungeon-film", {"--seconds", "0.1", "--wav", "a_file/track.wav"},
         {{"a_file", "kept"}}, 1, "cannot write a_file/track.wav: Not a directory"},
        // The old track stays whole when the new one cannot all be written.
        {"film_wav_over_a_track_on_a_full_disk", "dungeon-film", {"--seconds", "0.5", "--wav", "old.wav"},
         {{"old.wav", std::string(3000, 'w')}}, 1, "cannot write old.wav: File too large", nullptr, 4000},
        {"film_wav_longer_than_an_hour", "dungeon-film", {"--seconds", "4000", "--dt", "0.01", "--wav", "t.wav"}, {}, 1,
         "the run lasts 4000 s, more than the 3600 s a --wav track may have"},
        {"waveform_picture_over_the_track", "dungeon-waveform", {"t.wav", "./t.wav"}, {{"t.wav", "RIFF kept"}}, 2,
         "the picture ./t.wav would replace the track"},
        {"waveform_track_missing", "dungeon-waveform", {"none.wav", "p.png"}, {}, 1,
         "none.wav cannot be opened: No such file or directory"},
        {"waveform_track_of_text", "dungeon-waveform", {"t.wav", "p.png"}, {{"t.wav", "ding\n"}}, 1,
         "t.wav is not a RIFF/WAVE file"},
        {"waveform_track_dev_zero", "dungeon-waveform", {"/dev/zero", "p.png"}, {}, 1,
         "/dev/zero is a device, not a sound file"},
        {"waveform_picture_in_a_missing_directory", "dungeon-waveform",
         {"assets/sound/chime.wav", "nowhere/p.png"}, {}, 1, "cannot write nowhere/p.png"},
        {"waveform_picture_over_a_directory", "dungeon-waveform", {"assets/sound/chime.wav", "assets"}, {}, 1,
         "cannot write assets"},
        {"waveform_spectrogram_over_the_track", "dungeon-waveform", {"t.wav", "p.png", "--spectrogram", "./t.wav"},
         {{"t.wav", "RIFF kept"}}, 2, "the spectrogram ./t.wav would replace the track"},
        {"waveform_spectrogram_in_a_missing_directory", "dungeon-waveform",
         {"assets/sound/chime.wav", "p.png", "--spectrogram", "nowhere/s.png"}, {}, 1, "cannot write nowhere/s.png"},
        {"waveform_huge_width", "dungeon-waveform", {"assets/sound/chime.wav", "p.png", "--width", "1e9"}, {}, 2,
         "--width"},
        {"bench_dt_1e-30", "dungeon-bench", {"--dt", "1e-30"}, {}, 2, "a run takes 10 to 1000000 frames"},
        {"bench_one_frame", "dungeon-bench", {"--frames", "1"}, {}, 2, "--frames 1; a run takes 10 to 1000000 frames"},
        {"bench_dt_100", "dungeon-bench", {"--dt", "100"}, {}, 2, "the route at --dt 100 gives 0 frames"},
        {"bench_passthrough_missing", "dungeon-bench", {"--passthrough", "nowhere"}, {}, 2,
         "--passthrough nowhere is not a directory"},
        {"bench_passthrough_a_file", "dungeon-bench", {"--passthrough", "a_file"}, {{"a_file", "kept"}}, 2,
         "--passthrough a_file is not a directory"},
        {"soak_shorter_than_its_warm_up", "dungeon-soak", {"--frames", "200"}, {}, 2,
         "--frames 200 ends within the warm-up of 300 frames, so memory would never be measured"},
        {"dungeon_record_empty_name", "dungeon", {"--record", ""}, {}, 2, "--record needs a file name"},
        {"dungeon_record_dev_full", "dungeon", {"--record", "/dev/full"}, {}, 1,
         "cannot write /dev/full: No space left on device"},
        {"dungeon_record_over_the_script", "dungeon", {"--record", script}, {{script, "print('mine')\n"}}, 1,
         "cannot write " + script + ": it is there and is no walk recording; --overwrite replaces it"},
        {"dungeon_record_over_a_texture", "dungeon", {"--record", texture}, {{texture, "\x89PNG not really"}}, 1,
         "cannot write " + texture + ": it is there and is no walk recording; --overwrite replaces it"},
        // Random bytes give a mesh count of either sign, so the report may be either of two; never an abort.
        {"model_info_of_a_device", "model-info", {"/dev/urandom"}, {}, 1, "/dev/urandom: "},
        {"model_info_name_with_controls", "model-info", {hostileName + ".model"}, {{hostileName + ".model", "junk"}},
         1, shownName + ".model: not a model file the program can read"},
        {"model_import_names_with_controls", "model-import", {hostileName + ".obj", hostileName + ".model"}, {}, 1,
         "model-import: " + shownName + ".obj: cannot be opened (No such file or directory)"},
        {"model_import_over_a_model_on_a_full_disk", "model-import", {"cube.obj", "old.model"},
         {{"cube.obj", cubeObj}, {"old.model", std::string(500, 'm')}}, 1, "model-import: cannot write old.model",
         nullptr, 1000},
        {"level_info_missing_level", "level-info", {"nowhere.lua"}, {}, 1,
         "nowhere.lua: cannot read the level: No such file or directory"},
        {"level_info_texts_with_controls", "level-info", {"texts.lua"}, {{"texts.lua", hostileTexts}}, 0,
         "message on (0, 0): \"\\x1b[2J\\x1b]0;owned\\x07 and \\x00 too\" at y 640"},
        {"level_info_level_is_a_directory", "level-info", {"assets"}, {}, 1,
         "assets: cannot read the level: is a directory"},
        {"level_info_level_is_a_device", "level-info", {"/dev/zero"}, {}, 1,
         "/dev/zero: cannot read the level: is a device"},
        {"level_info_level_of_3_GB", "level-info", {"big.lua"}, {}, 1,
         "big.lua: cannot read the level: is 3221225472 bytes, more than the", sparseFile("big.lua", off_t{3} << 30)},
        {"level_info_level_that_loops_for_ever", "level-info", {"loop.lua", "--png", "plan.png"},
         {{"loop.lua", "while true do end\n"}}, 1, "loop.lua: the level ran for more than 2 seconds and was stopped"},
        {"level_info_level_that_builds_a_huge_table", "level-info", {"table.lua"},
         {{"table.lua", "local t = {}\nfor i = 1, 1e9 do t[i] = i end\n"}}, 1, "table.lua: the level made a string or table of more than 4 MiB"},
        {"level_info_tile_far_off_the_grid", "level-info", {"far.lua", "--png", "plan.png"},
         {{"far.lua", level + "tile { 100000, 0 }\n"}}, 1, "tile (100000, 0): outside the grid"},
        {"level_info_png_without_a_name", "level-info", {levelPath, "--png", ""}, {}, 2,
         "level-info: --png needs a file name"},
        {"level_info_png_is_a_directory", "level-info", {levelPath, "--png", "assets"}, {}, 1,
         "level-info: cannot write assets: it is a directory"},
        {"level_info_png_is_the_level", "level-info", {"mine.lua", "--png", "mine.lua"}, {{"mine.lua", level}}, 1,
         "cannot write mine.lua: it is the level being read"},
        {"level_info_png_is_the_level_even_with_overwrite", "level-info",
         {"mine.lua", "--png", "./mine.lua", "--overwrite"}, {{"mine.lua", level}}, 1,
         "cannot write ./mine.lua: it is the level being read"},
        {"level_info_png_over_a_text_file", "level-info", {levelPath, "--png", "notes.txt"}, {{"notes.txt", "kept"}}, 1,
         "cannot write notes.txt: it is there and is no PNG picture; --overwrite replaces it"},
        {"level_info_png_over_a_device", "level-info", {levelPath, "--png", "/dev/full"}, {}, 1,
         "cannot write /dev/full: it is not a regular file"},
        {"level_info_png_in_proc", "level-info", {levelPath, "--png", "/proc/plan.png"}, {}, 1,
         "level-info: cannot write /proc/plan.png: "},
        {"level_info_png_inside_a_file", "level-info", {levelPath, "--png", "a_file/plan.png"}, {{"a_file", "kept"}},
         1, "cannot write a_file/plan.png: Not a directory"},
        {"level_info_png_on_a_full_disk", "level-info", {levelPath, "--png", "old.png"},
         {{"old.png", "\x89PNG\r\n\x1a\n" + std::string(500, 'p')}}, 1, "level-info: cannot write old.png: ", nullptr,
         1000},
    };
}

// Empty, as it only ties the test to its parameter; all that a case uses is made in the test's
// body, so no state passes from one case to the next.
class HostileArguments : public ::testing::TestWithParam<HostileCase> {
};

} // namespace

// Sets the files up, runs the program once and then judges its end, its output and its files. The
// checks are EXPECTs, so one failing case reports everything that went wrong, lost files included.
TEST_P(HostileArguments, EndWithTheirLineAndLoseNoFile)
{
    const HostileCase& c = GetParam();
    // Rows replace files of the tree itself, such as the start-up script and a texture, so a case
    // works on a copy and leaves DUNGEON_RUN_DIR to the other tests.
    RunTreeCopy tree(DUNGEON_RUN_DIR);
    for (const GivenFile& file : c.given) {
        // Does nothing for a plain name such as walk.rec, whose parent is the copy's own
        // directory.
        std::filesystem::create_directories(std::filesystem::path(tree.directory() + "/" + file.path).parent_path());
        tree.replace(file.path, file.bytes);
    }
    // An empty function counts as false, and calling it would throw.
    if (c.prepare)
        c.prepare(tree.directory());
    // The program comes from the copy and runs in it, so the relative paths in its arguments name
    // the files just written there.
    ProgramRunner program(tree.directory() + "/" + c.tool, tree.directory(), c.arguments);
    // The limits have to be set before run, which starts the program.
    program.limitMemory(caseMemoryMiB);
    if (c.fileSizeLimit > 0)
        program.limitFileSize(c.fileSizeLimit);
    const ProgramResult result = program.run(caseTimeout);
    EXPECT_FALSE(result.timedOut);
    EXPECT_FALSE(result.overMemory);
    // A program killed for its time or memory is ended by a signal too, so look at the two checks
    // above before taking this for a crash.
    EXPECT_EQ(result.signal, 0) << "the program crashed";
    // A program ended by a signal has the status -1, which no row expects.
    EXPECT_EQ(result.exitStatus, c.status) << result.out << result.err;
    // Only a part of the line has to match, and on either stream, since some programs report on
    // standard output.
    EXPECT_NE((result.err + result.out).find(c.linePart), std::string::npos) << result.err << result.out;
    // Whatever a file held, no line hands the terminal a control character.
    EXPECT_EQ(firstRawControl(result.err + result.out), std::string::npos) << result.err << result.out;
    for (const GivenFile& file : c.given) {
        // A file that is gone reads as "", so a removed file fails here just as a changed one
        // does, provided the row gave it some bytes.
        EXPECT_EQ(readFile(tree.directory() + "/" + file.path), file.bytes) << file.path << " was lost";
        // Nor is a half-written file, as one renamed into place is first written, left beside it.
        const std::filesystem::path given(tree.directory() + "/" + file.path);
        // Lists the given file's own directory and not those below it.
        for (const auto& entry : std::filesystem::directory_iterator(given.parent_path())) {
            const std::string name = entry.path().filename().string();
            // Asks whether the name starts with the given name and a dot. old.wav itself does not
            // start with "old.wav.", but a leftover old.wav.tmp does. For the same reason a row
            // cannot give two files in one directory whose names are related like that.
            EXPECT_NE(name.rfind(given.filename().string() + ".", 0), 0u) << name << " was left beside " << file.path;
        }
    }
}

// The second argument names each case after its row in place of a bare index, so that one row can
// be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(EveryProgram, HostileArguments, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<HostileCase>& test) {
                             std::string name = test.param.name;
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so film_dt_1e-30 becomes film_dt_1e_30. The cast below is
                             // needed because isalnum is undefined for a negative char.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });
