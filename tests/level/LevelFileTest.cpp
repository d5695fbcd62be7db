// The level reader and its check: each broken level gets its one line, with the file, the line and what to do.
#include "LevelTexts.h"

#include "base/RunTreePath.h"
#include "game/WalkCheck.h"
#include "level/Command.h"
#include "level/LevelCheck.h"
#include "level/LevelFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using leveltexts::header;
using leveltexts::withStart;

// The outcome of one level text. The reader and the check are handed the same errors list, so a
// test that counts its entries covers both stages at once.
struct Lines {
    // In what check returns, false means that LevelCheck did not run, so the errors are then the
    // reader's alone.
    bool read = false;
    std::vector<std::string> errors;
    // Filled during LevelCheck. The broken-level tests leave it out of their comparison, while the
    // built-in level must keep it empty.
    std::vector<std::string> warnings;
};

// Puts a text through both stages: readText turns it into a description, then LevelCheck examines
// that description, with game::WalkCheck::warn passed in as a function. The name x.lua is fixed
// here, which is why the expected lines start with it.
Lines check(const std::string& text)
{
    Lines lines;
    level::LevelDescription description;
    lines.read = level::LevelFile::readText("x.lua", text, description, lines.errors);
    // A text that failed to read leaves no complete description. Checking it anyway could add
    // mistakes that merely follow from the first, and a broken level would no longer get exactly
    // one line.
    if (lines.read)
        level::LevelCheck::check(description, lines.errors, lines.warnings, game::WalkCheck::warn);
    return lines;
}

struct BrokenLevel {
    // Becomes the test's name unchanged, so it must be unique and hold just letters, digits and
    // underscores, as GoogleTest requires.
    const char* name;
    std::string text;
    // The start of the one line the level gets.
    std::string line;
};

// GoogleTest finds this overload through the type's namespace and uses it to show a parameter.
// Without it, a failure would print the raw bytes of the struct instead of the row's name.
void PrintTo(const BrokenLevel& c, std::ostream* out)
{
    *out << c.name;
}

std::string torches(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "torch { at = { 0, 2, 0 } }\n";
    return text;
}

// Each row must break one rule alone, since the test accepts a single error. A wall counts as 2
// instances, so six "+x" make 12. A full 64 by 64 map has 4096 floors, 4096 ceilings and 256
// border walls of 2, so 8192 + 512 = 8704 meshes. In many_strings about eight strings of 1 MiB are
// held at a time, well under 64 MiB, but each pass builds another until the total passes 256 MiB.
// The % 64 in the tile loop keeps the first 4096 tiles inside the grid and on different cells,
// leaving the count as the one mistake.
const std::vector<BrokenLevel> brokenLevels = {
    {"syntax_error", withStart("tile { 0 0 }\n"), "x.lua:13: '}' expected near '0'; the level is not valid Lua 5.1"},
    {"runtime_error", withStart("local t = nil\nt.x = 1\n"), "x.lua:14: attempt to index local 't' (a nil value)"},
    {"error_object_a_table", withStart("error({})\n"), "x.lua: (error object is a table value)"},
    {"unknown_model", withStart("prop { \"crate\", 0, 0 }\n"),
     "x.lua:13: prop \"crate\" on (0, 0): unknown model \"crate\"; declare it with model { \"crate\", ... } or use "
     "one of: wall, floor, ceiling, pillar"},
    {"unknown_material", withStart("model { \"crate\", path = \"assets/model/gold.model\", material = \"wood\" }\n"),
     "x.lua:13: model \"crate\": unknown material \"wood\"; declare it with material { \"wood\", ... } first"},
    {"unknown_piece_model", withStart("pieces { wall = \"brick\" }\n"),
     "x.lua: pieces: the wall model \"brick\" is unknown"},
    {"tile_outside_the_grid", withStart("tile { 64, 0 }\n"),
     "x.lua:13: tile (64, 0): outside the grid; columns and rows go from 0 to 63"},
    {"map_wider_than_the_grid", header().substr(0, header().find("map [[")) +
                                     "map(string.rep('.', 65))\nstart { 0, 0 }\n",
     "x.lua:9: map: a tile at (64, 0), outside the grid; columns and rows go from 0 to 63"},
    {"tile_at_a_negative_row", withStart("tile { 1, -1 }\n"), "x.lua:13: tile (1, -1): outside the grid"},
    {"two_tiles_on_one_cell", withStart("tile { 1, 1 }\ntile { 1, 1 }\n"),
     "x.lua:14: tile (1, 1): two tiles on one cell, the other from line 13; keep one of them"},
    {"prop_on_a_missing_tile", withStart("prop { \"pillar\", 7, 7 }\n"),
     "x.lua:13: prop \"pillar\" on (7, 7): no tile there"},
    {"torch_on_a_missing_tile", withStart("torch { at = { 30, 2, 30 } }\n"),
     "x.lua:13: torch 1: at (10, 10), where no tile is"},
    {"message_on_a_missing_tile", withStart("message { 3, 3, \"hi\" }\n"),
     "x.lua:13: message on (3, 3): no tile there"},
    {"fireball_over_rock",
     withStart("fireball { corners = { { at = { 0, 1, 0 }, flame = { 1, 0, 0 }, smoke = { 1, 0, 0 } }, "
                                     "{ at = { 7, 1, 0 }, flame = { 0, 0, 1 }, smoke = { 0, 0, 1 } }, "
                                     "{ at = { 4, 1, 1 }, flame = { -1, 0, 0 }, smoke = { -1, 0, 0 } }, "
                                     "{ at = { 0, 1, 1 }, flame = { 0, 0, -1 }, smoke = { 0, 0, -1 } } } }\n"),
     "x.lua:13: fireball corner 2: at (2, 0), where no tile is"},
    {"no_start_tile", header(), "x.lua: start: no start tile; add start { column, row }"},
    {"start_on_rock", header() + "start { 5, 5 }\n", "x.lua:12: start: no tile at (5, 5)"},
    {"more_lights_than_the_renderer_takes", withStart(torches(4)),
     "x.lua:16: lights: 5 lights with the spell light, more than the 4 the renderer takes; remove a torch"},
    {"more_instances_than_a_tile_holds", withStart("tile { 0, 0, pieces = { \"+x\", \"+x\", \"+x\", \"+x\", \"+x\", "
                                                  "\"+x\" } }\n"),
     "x.lua:13: tile (0, 0): 12 instances, more than the 10 a tile holds; list each piece once"},
    {"more_meshes_than_a_level_draws",
     header().substr(0, header().find("map [[")) +
         "map(string.rep(string.rep('.', 64) .. '\\n', 64))\nstart { 0, 0 }\n",
     "x.lua: level: 8704 meshes of tiles and props, more than the 2048 a level may draw"},
    // A call whose argument spans lines is on the line where the argument ends.
    {"a_second_map", withStart("map [[\n.\n]]\n"), "x.lua:15: map: a second map"},
    {"map_character", header().substr(0, header().find("map [[")) + "map [[\n.x\n]]\nstart { 0, 0 }\n",
     "x.lua:11: map: row 0 holds 'x'; a map cell is '.' for a tile, or ' ' or '#' for rock"},
    {"tile_without_its_row", withStart("tile { 3 }\n"), "x.lua:13: tile: the row (item 2) is missing"},
    {"unknown_route_command", withStart("route { 1, \"jump\" }\n"), "x.lua:13: route: item 2 is no command"},
    // Lua names the token it stopped at, here a string across three lines; the line stays one line.
    {"syntax_error_at_a_long_string", withStart("start { 0 [[\n.\n]] }\n"),
     "x.lua:15: '}' expected (to close '{' at line 13) near '[[.\\n]]'"},
    {"name_with_a_line_end", withStart("prop { \"a\\nb\", 0, 0 }\n"), "x.lua:13: prop \"a\\nb\" on (0, 0): unknown model"},
    {"compiled_lua", std::string("\x1bLua\x51\x00", 6), "x.lua: the level is compiled Lua; give its source text"},
    {"endless_loop", withStart("while true do end\n"), "x.lua: the level ran for more than 2 seconds and was stopped"},
    {"loop_that_swallows_the_stop", withStart("while true do pcall(function() while true do end end) end\n"),
     "x.lua: the level ran for more than 2 seconds and was stopped"},
    {"huge_table", withStart("local t = {} for i = 1, 1e9 do t[i] = i end\n"),
     "x.lua: the level made a string or table of more than 4 MiB and was stopped"},
    {"huge_string", withStart("local s = string.rep('x', 1e9)\n"),
     "x.lua: the level made a string or table of more than 4 MiB"},
    {"many_tables", withStart("local t = {} for i = 1, 1e9 do t[i % 4096] = t[i % 4096] or {} "
                              "table.insert(t[i % 4096], { i }) end\n"),
     "x.lua: the level took more than 64 MiB and was stopped"},
    {"many_strings", withStart("local t, s = {}, string.rep('x', 2^20) for i = 1, 1e9 do t[i % 8] = s .. i end\n"),
     "x.lua: the level built more than 256 MiB of strings and tables in all and was stopped"},
    {"deep_recursion", withStart("local function f() return 1 + f() end\nf()\n"), "x.lua:13: stack overflow"},
    {"io", withStart("io.open('x.lua', 'w')\n"), "x.lua:13: attempt to index global 'io' (a nil value)"},
    {"os", withStart("os.exit(0)\n"), "x.lua:13: attempt to index global 'os' (a nil value)"},
    {"require", withStart("require('io')\n"), "x.lua:13: attempt to call global 'require' (a nil value)"},
    {"loadstring", withStart("loadstring('x = 1')()\n"), "x.lua:13: attempt to call global 'loadstring'"},
    {"load", withStart("load(function() return nil end)\n"), "x.lua:13: attempt to call global 'load'"},
    {"dofile", withStart("dofile('x.lua')\n"), "x.lua:13: attempt to call global 'dofile'"},
    {"setfenv", withStart("setfenv(1, {})\n"), "x.lua:13: attempt to call global 'setfenv'"},
    {"debug", withStart("debug.sethook()\n"), "x.lua:13: attempt to index global 'debug'"},
    {"package", withStart("package.loadlib('x', 'y')\n"), "x.lua:13: attempt to index global 'package'"},
    {"newproxy", withStart("newproxy(true)\n"), "x.lua:13: attempt to call global 'newproxy'"},
    {"backtracking_pattern", withStart("string.find(string.rep('a', 30), '(a*)*b')\n"),
     "x.lua:13: attempt to call field 'find' (a nil value)"},
    // The sandbox's own rep, insert, sort and xpcall give what Lua's give; its sort keeps equal items in order.
    {"sandbox_functions_keep_their_meaning",
     withStart("local t = { 5, 3, 9, 1, 7, 3 } table.sort(t) assert(table.concat(t, ',') == '1,3,3,5,7,9')\n"
               "table.sort(t, function(a, b) return a > b end) assert(table.concat(t, ',') == '9,7,5,3,3,1')\n"
               "local p = { { 2, 'a' }, { 1, 'b' }, { 2, 'c' }, { 1, 'd' } }\n"
               "table.sort(p, function(a, b) return a[1] < b[1] end)\n"
               "assert(p[1][2] .. p[2][2] .. p[3][2] .. p[4][2] == 'bdac')\n"
               "local u = { 1, 2, 3 } table.insert(u, 4) table.insert(u, 1, 0) table.insert(u, 3, 9)\n"
               "assert(table.concat(u, ',') == '0,1,9,2,3,4')\n"
               "assert(string.rep('ab', 3) == 'ababab' and string.rep('x', -1) == '' and string.rep(5, 2) == '55')\n"
               "local ok, m = xpcall(function() error('inner', 0) end, function(e) return 'handled ' .. e end)\n"
               "assert(not ok and m == 'handled inner')\n"
               "local fine, a, b = xpcall(function() return 1, 2 end, error) assert(fine and a == 1 and b == 2)\n"
               "error('every check held', 0)\n"),
     "x.lua: every check held; the level stopped there with this error"},
    {"more_tiles_than_a_level_holds", withStart("for i = 1, 4097 do tile { i % 64, math.floor(i / 64) % 64 } end\n"),
     "x.lua:13: tile: more tile entries than the 4096 a level may hold; this one and those after it are not read"},
    {"more_messages_than_a_level_holds", withStart("for i = 1, 4097 do message { 0, 0, 'hi' } end\n"),
     "x.lua:13: message: more messages than the 4096 a level may hold"},
    {"more_models_than_a_level_holds",
     withStart("for i = 1, 257 do model { 'm' .. i, path = 'assets/model/gold.model', material = 'wall' } end\n"),
     "x.lua:13: model: more models than the 256 a level may hold"},
    {"more_materials_than_a_level_holds",
     withStart("for i = 1, 62 do material { 'm' .. i, diffuse = 'a', normal = 'b', specular = 'c' } end\n"),
     "x.lua:13: material: more materials than the 64 a level may hold"},
    {"more_props_than_a_level_holds", withStart("for i = 1, 2049 do prop { 'wall', 0, 0 } end\n"),
     "x.lua:13: prop: more props than the 2048 a level may hold"},
    {"more_torches_than_a_level_holds", withStart("for i = 1, 17 do torch { at = { 0, 2, 0 } } end\n"),
     "x.lua:13: torch: more torches than the 16 a level may hold"},
    {"more_pieces_than_a_tile_holds", withStart("tile { 0, 0, pieces = { 'floor', 'floor', 'floor', 'floor', "
                                                "'floor', 'floor', 'floor', 'floor', 'floor', 'floor', 'floor' } }\n"),
     "x.lua:13: tile (0, 0): 11 pieces, more than the 10 instances a tile holds; list each piece once"},
    {"more_turns_than_a_prop_takes", withStart("local r = {} for i = 1, 17 do r[i] = { 90, 'y' } end\n"
                                               "prop { 'wall', 0, 0, rotate = r }\n"),
     "x.lua:14: prop \"wall\": 17 turns, more than the 16 a prop may take; give fewer"},
    // A text used again is counted again: 2 MiB of message from a string of 512 KiB.
    {"one_text_used_often", withStart("local s = string.rep('x', 2^19) for i = 1, 4 do message { 0, 0, s } end\n"),
     "x.lua:13: message: the level's texts come to more than 1 MiB, each counted as often as it is used"},
    {"one_model_declared_thrice", withStart("model { 'wall', path = 'a', material = 'wall' }\n"
                                            "model { 'wall', path = 'b', material = 'wall' }\n"),
     "x.lua:13: model \"wall\": declared 3 times, first on line 5; keep one"},
    {"three_tiles_on_one_cell", withStart("tile { 1, 1 }\ntile { 1, 1 }\ntile { 1, 1 }\n"),
     "x.lua:14: tile (1, 1): 3 tiles on one cell, the first from line 13; keep one of them"},
    {"sort_of_what_cannot_be_ordered", withStart("table.sort({ 1, 'a', 2 })\n"),
     "x.lua: attempt to compare string with number"},
    {"insert_with_too_many_arguments", withStart("table.insert({}, 1, 2, 3)\n"),
     "x.lua:13: wrong number of arguments to 'insert'"},
};

class BrokenLevels : public ::testing::TestWithParam<BrokenLevel> {
};

} // namespace

// Asks for exactly one error, beginning with the row's line. A second error fails the test even
// when the first is right, so a mistake that sets off follow-up lines shows up here.
TEST_P(BrokenLevels, GetTheirOneLine)
{
    const BrokenLevel& c = GetParam();
    const Lines lines = check(c.text);
    // This has to be an ASSERT, because calling front() on an empty list below would be undefined.
    // The message tests for an empty list for the same reason, and otherwise shows the first and
    // the last error.
    ASSERT_EQ(lines.errors.size(), 1u)
        << (lines.errors.empty() ? "" : lines.errors.front() + "\n" + lines.errors.back());
    // Compares just as many characters as the row gives, so a row may stop before the advice at
    // the end of a message. An error shorter than the row does not match. The closing quote in
    // 'load' keeps that row from accepting an error about 'loadstring'.
    EXPECT_EQ(lines.errors.front().compare(0, c.line.size(), c.line), 0) << lines.errors.front();
}

// Makes a separate test of each row, so a failing level is reported by its name and the other rows
// still run.
INSTANTIATE_TEST_SUITE_P(Level, BrokenLevels, ::testing::ValuesIn(brokenLevels),
                         [](const ::testing::TestParamInfo<BrokenLevel>& test) {
                             return std::string(test.param.name);
                         });

// The list holds at most 20 mistakes and then one summary line, which is why 21 entries are
// expected however many mistakes lie beyond the limit.
TEST(LevelMistakes, TheFirstTwentyAreShownAndTheRestCountedInOneLine)
{
    // withStart has already placed a start, so all 30 starts of the loop are second ones: 20 are
    // shown and 30 - 20 = 10 are counted.
    const Lines read = check(withStart("for i = 1, 30 do start { 0, 0 } end\n"));
    ASSERT_EQ(read.errors.size(), 21u);
    EXPECT_EQ(read.errors[19], "x.lua:13: start: a second start; the player starts on one tile");
    EXPECT_EQ(read.errors[20], "x.lua: 10 more mistakes not shown; correct those above first");
    // The same limit holds for unknown models: 22 props with no "crate" declared leave 22 - 20 = 2
    // for the summary.
    const Lines checked = check(withStart("for i = 1, 22 do prop { 'crate', 0, 0 } end\n"));
    ASSERT_EQ(checked.errors.size(), 21u);
    EXPECT_EQ(checked.errors[20], "x.lua: 2 more mistakes not shown; correct those above first");
    // 21 is the smallest number of mistakes that needs a summary, and the one where its wording
    // turns to the singular.
    EXPECT_EQ(check(withStart("for i = 1, 21 do prop { 'crate', 0, 0 } end\n")).errors.back(),
              "x.lua: 1 more mistake not shown; correct those above first");
}

// A route is written as pairs of a count and a command name, and is read into a flat list that
// repeats the command's code as often as its count says. The test fixes each code by its position
// in that list.
TEST(LevelRoute, EachCommandReadsAsItsStoredCodeAndQuitIsNoneOfThem)
{
    level::LevelDescription description;
    std::vector<std::string> errors;
    // Nine commands with a count of 1 give the codes 0 to 8 once each, and "wait" with a count of
    // 2 gives 9 twice, so ten pairs become 11 entries. The streamed errors.front() is evaluated
    // only when the assertion fails, so the empty list of a good read is not touched.
    ASSERT_TRUE(level::LevelFile::readText("x.lua",
                                           withStart("route { 1, \"forward\", 1, \"back\", 1, \"turn_left\", 1, "
                                                     "\"turn_right\", 1, \"left\", 1, \"right\", 1, \"dismiss\", 1, "
                                                     "\"cast\", 1, \"end_light\", 2, \"wait\" }\n"),
                                           description, errors))
        << errors.front();
    // Old routes and walks hold these numbers.
    EXPECT_EQ(description.route.commands, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9}));
    // Quit comes right after the 9 of "wait". A new command placed among these would shift the
    // codes behind it, and with them the meaning of stored routes.
    EXPECT_EQ(level::Command::Quit, 10);

    // Quit has a code but no name that a route may use. Items are counted from 1, so the count is
    // item 1 and the refused word is item 2.
    const Lines quit = check(withStart("route { 1, \"quit\" }\n"));
    ASSERT_EQ(quit.errors.size(), 1u);
    // Compared in full, unlike the table rows, so the list of names in the message has to be
    // updated here when a command is added.
    EXPECT_EQ(quit.errors[0], "x.lua:13: route: item 2 is no command after a count from 1, or the route passes 100000 "
                              "commands; the commands are forward, back, turn_left, turn_right, left, right, dismiss, "
                              "cast, end_light and wait");
}

// Covers three ways a tile gets its pieces: (0, 0) takes its walls from its neighbours alone, (1,
// 0) overrides two of them, and (0, 1) states its whole list.
TEST(LevelMap, WallsComeFromTheNeighboursUnlessATileSaysOtherwise)
{
    level::LevelDescription description;
    std::vector<std::string> errors;
    ASSERT_TRUE(level::LevelFile::readText("x.lua",
                                           header() + "tile { 1, 0, walls = { [\"-z\"] = false, [\"-x\"] = true } }\n"
                                                      "tile { 0, 1, pieces = { \"ceiling\", \"-z\", \"floor\" }, "
                                                      "nextRow = false }\nstart { 0, 0 }\n",
                                           description, errors))
        << errors.front();
    using P = level::Piece;
    // An ASSERT, because the lines below index entries 0 to 2 and would read past the end of a
    // shorter list.
    ASSERT_EQ(description.tiles.size(), 3u);
    // Row-major whatever order the file gives them in.
    EXPECT_TRUE((description.tiles[0].cell == level::Cell{0, 0}));
    // Row 0 comes first, then the columns within it, so (1, 0) stands before (0, 1). The extra
    // parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_TRUE((description.tiles[1].cell == level::Cell{1, 0}));
    EXPECT_TRUE((description.tiles[2].cell == level::Cell{0, 1}));
    // The tiles at (1, 0) and (0, 1) leave the +x and +z sides open. Nothing lies at -x and -z, so
    // those two sides get walls.
    EXPECT_EQ(description.tiles[0].pieces, (std::vector<P>{P::floor, P::ceiling, P::wallMinusX, P::wallMinusZ}));
    EXPECT_FALSE(description.tiles[0].piecesStated);
    // Neighbours alone would give walls at +x, +z and -z, and leave -x open towards (0, 0). The
    // walls table removes -z and adds -x, and the result still follows the fixed order of floor,
    // ceiling, +x, -x, +z.
    EXPECT_EQ(description.tiles[1].pieces, (std::vector<P>{P::floor, P::ceiling, P::wallPlusX, P::wallMinusX,
                                                           P::wallPlusZ}));
    EXPECT_EQ(description.tiles[1].line, 12);
    // A stated list is kept as written, order included. No wall is added at +x, -x or +z, although
    // no tile lies there.
    EXPECT_EQ(description.tiles[2].pieces, (std::vector<P>{P::ceiling, P::wallMinusZ, P::floor}));
    EXPECT_TRUE(description.tiles[2].piecesStated);
    // Set by nextRow = false in the tile's entry; (0, 0), which does not mention it, keeps the
    // link.
    EXPECT_FALSE(description.tiles[2].linksNextRow);
    EXPECT_TRUE(description.tiles[0].linksNextRow);
}

// Reads the level from its path with read instead of readText, then checks it with the same
// arguments as check() does. The counts fix the content, so adding or removing an entry in the
// level means changing the matching number here.
TEST(BuiltInLevel, ReadsWithoutALineAndHoldsTheWholeDungeon)
{
    level::LevelDescription description;
    Lines lines;
    // Checking and counting make sense only after a successful read, so a failure ends the test
    // here.
    ASSERT_TRUE(level::LevelFile::read(level::LevelFile::builtInPath, description, lines.errors));
    level::LevelCheck::check(description, lines.errors, lines.warnings, game::WalkCheck::warn);
    EXPECT_TRUE(lines.errors.empty()) << lines.errors.front();
    EXPECT_TRUE(lines.warnings.empty()) << lines.warnings.front();
    EXPECT_EQ(description.name, "dungeon");
    EXPECT_EQ(description.tiles.size(), 30u);
    EXPECT_EQ(description.materials.size(), 8u);
    EXPECT_EQ(description.models.size(), 9u);
    EXPECT_EQ(description.props.size(), 7u);
    EXPECT_EQ(description.torches.size(), 1u);
    EXPECT_TRUE(description.fireball.present);
    EXPECT_EQ(description.messages.size(), 7u);
    EXPECT_EQ(description.route.commands.size(), 116u);
    EXPECT_TRUE(description.route.runsByDefault);
    // With each tile stating its pieces, no wall of this level depends on the neighbour rule, and
    // a tile added beside another cannot change that one's walls.
    for (const level::TileEntry& tile : description.tiles)
        EXPECT_TRUE(tile.piecesStated) << tile.cell.column << ", " << tile.cell.row;
}

// refusal returns the reason a path is turned down, and an empty text when the path is accepted.
TEST(LevelPaths, StayInsideTheRunTreeAsWrittenAndAsFollowed)
{
    // The second path goes up and comes back without leaving the tree, so a ".." alone is no
    // ground for refusal. The sixth is refused although it names run/ again later: "assets/.." is
    // back at the root, and the next ".." steps out of it.
    const std::pair<const char*, const char*> paths[] = {
        {"assets/model/gold.model", ""},
        {"./assets/model/../model/gold.model", ""},
        {"assets/model/none.model", ""},
        {"", "is empty"},
        {"/etc/passwd", "is absolute"},
        {"assets/../../run/assets/model/gold.model", "climbs out of the run tree with .."},
        {"assets/model/gold.model\n", "holds a control character"},
    };
    for (const auto& [path, refusal] : paths)
        EXPECT_EQ(RunTreePath::refusal(path), refusal) << path;
}

// The first two results are fixed digit for digit, so a change to the hash function shows here.
// Each is 16 hex digits, the same form as the hash on the level line of a recorded walk.
TEST(LevelHash, NamesTheTextAndChangesWithAnyByte)
{
    EXPECT_EQ(level::LevelFile::hashText(""), "cbf29ce484222325");
    EXPECT_EQ(level::LevelFile::hashText("a"), "af63dc4c8601ec8c");
    // A space before the line end means nothing to Lua, yet the hash must differ: it follows the
    // bytes of the text, not what the level says.
    EXPECT_NE(level::LevelFile::hashText("level \"a\"\n"), level::LevelFile::hashText("level \"a\" \n"));
}
