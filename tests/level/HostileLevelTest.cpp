// Levels written to hurt whoever reads them, each read by level-info in a process of its own, many side by side:
// each ends with its line and status 1, within the stated time and memory, and leaves every file as it was.
#include "LevelTexts.h"
#include "support/BuildPaths.h"
#include "support/ProgramRunner.h"
#include "RunTreeCopy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using leveltexts::withStart;

// What every row must stay below. The script's own clock stops it after 2 seconds and its memory at 64 MiB; the
// bounds leave room for a machine busy with other tests.
const double rowSeconds = 10.0;
const long rowMebibytes = 1024;

struct HostileLevel {
    const char* name;
    std::string text;
    // The start of the first line, after the level file's path: ":13: ..." or ": the level ...".
    std::string line;
    // The first mistakes each get a line, and one more counts the rest.
    size_t lines = 1;
};

const std::string overTime = ": the level ran for more than 2 seconds and was stopped";
const std::string overBlock = ": the level made a string or table of more than 4 MiB and was stopped";
const std::string overBuilt = ": the level built more than 256 MiB of strings and tables in all and was stopped";
const std::string overMemory = ": the level took more than 64 MiB and was stopped";

// A loop of calls on the cells of the grid, row by row: the call names the cell as `cell`.
const std::string cell = "i % 64, math.floor(i / 64) % 64";
std::string cells(const std::string& count, const std::string& call)
{
    return "for i = 1, " + count + " do " + call + " end\n";
}

// A loop without end around a call, for the functions that are quick once and slow when called without end.
std::string endlessly(const std::string& prepare, const std::string& call)
{
    return withStart(prepare + " while true do " + call + " end\n");
}

std::vector<HostileLevel> hostileLevels()
{
    const std::string list = "local t = {} for i = 1, 2e5 do t[i] = (i * 7919) % 1000003 end";
    const std::string text = "local s = string.rep('x', 2^22 - 64)";
    return {
        // Lua calls the handler inside the clock's hook, where no hook would stop it.
        {"xpcall_handler_without_end",
         withStart("xpcall(function() while true do end end, function() while true do end end)\n"), overTime},
        {"gfind_pattern_that_overflows_the_c_stack",
         withStart("string.gfind('aaaa', string.rep('a-', 400000))()\n"),
         ":13: attempt to call field 'gfind' (a nil value)"},
        {"rep_of_nothing_two_billion_times", withStart("string.rep('', 2^31 - 1)\n"), overTime},
        {"rep_two_billion_times", withStart("string.rep('ab', 2^31 - 1)\n"), overBlock},
        {"sort_of_a_million", withStart("local t = {} for i = 1, 1e6 do t[i] = (i * 7919) % 1000003 end "
                                        "for j = 1, 100 do table.sort(t) end\n"),
         overBlock},
        {"sort_without_end", endlessly(list, "table.sort(t)"), overTime},
        {"sort_by_an_order_without_end", endlessly(list, "table.sort(t, function(a, b) return a > b end)"), overTime},
        {"insert_on_two_million", withStart("local t = {} for i = 1, 2e6 do t[i] = i end "
                                            "for j = 1, 1000 do table.insert(t, 1, 0) end\n"),
         overBlock},
        {"insert_at_the_front_without_end", endlessly(list, "table.insert(t, 1, 0)"), overTime},
        {"insert_far_below_the_list", withStart("table.insert({}, -2^31, 1)\n"), overTime},
        {"remove_from_the_front_without_end", endlessly(list, "table.remove(t, 1) t[#t + 1] = 0"), overTime},
        {"concat_without_end", endlessly(list, "table.concat(t, ',')"), overTime},
        {"maxn_without_end", endlessly(list, "table.maxn(t)"), overTime},
        {"foreach_without_end", endlessly(list, "table.foreach(t, rawequal)"), overTime},
        {"unpack_of_a_hundred_million", withStart("unpack({}, 1, 1e8)\n"), ":13: too many results to unpack"},
        {"byte_of_a_long_string", endlessly(text, "string.byte(s, 1, -1)"),
         ":13: stack overflow (string slice too long)"},
        {"char_without_end", endlessly("local t = {} for i = 1, 7000 do t[i] = 65 end", "string.char(unpack(t))"),
         overTime},
        {"format_without_end", endlessly("local s = string.rep('x', 2^20)", "string.format('%s%s', s, s)"), overTime},
        {"upper_without_end", endlessly(text, "s:upper()"), overBuilt},
        {"reverse_without_end", endlessly(text, "s:reverse()"), overBuilt},
        {"sub_without_end", endlessly(text, "s:sub(1)"), overTime},
        {"tonumber_without_end", endlessly("local s = string.rep('1', 2^22 - 64)", "tonumber(s)"), overTime},
        // The same long string made again each time: Lua finds it among its strings, so nothing new is built.
        {"joining_without_end", endlessly("local s = string.rep('x', 2^21)", "local u = s .. 'y'"), overTime},
        {"comparing_long_strings_without_end",
         endlessly("local s = string.rep('x', 2^21 - 64) local u = s .. 'y'", "local less = s < u"), overTime},
        {"joining_new_strings_without_end",
         withStart("local t, s = {}, string.rep('x', 2^20) for i = 1, 1e9 do t[i % 8] = s .. i end\n"), overBuilt},
        {"tostring_without_end",
         withStart("tostring(setmetatable({}, { __tostring = function() while true do end end }))\n"), overTime},
        {"string_method_without_end",
         withStart("getmetatable('').__index = function() while true do end end\nlocal x = ('a'):rep(2)\n"),
         overTime},
        {"index_loop", withStart("local t = setmetatable({}, {}) getmetatable(t).__index = t\nlocal x = t.x\n"),
         ":14: loop in gettable"},
        {"pcall_that_swallows_the_stop", endlessly("", "pcall(function() while true do end end)"), overTime},
        {"many_tables", withStart("local t = {} for i = 1, 1e9 do t[i % 4096] = t[i % 4096] or {} "
                                  "table.insert(t[i % 4096], { i }) end\n"),
         overMemory},
        // Entries past their kind's limit, and Lua values shared among entries, counted each time they are taken.
        {"tile_called_250000_times", withStart(cells("250000", "tile { " + cell + " }")), overMemory},
        {"tile_called_10000_times", withStart(cells("10000", "tile { " + cell + " }")),
         ":13: tile: more tile entries than the 4096 a level may hold"},
        {"models_150000", withStart("for i = 1, 150000 do model { 'm' .. i, path = 'assets/model/gold.model', "
                                    "material = 'wall' } end\n"),
         ":13: model: more models than the 256 a level may hold"},
        {"messages_300000_on_one_tile", withStart("for i = 1, 300000 do message { 0, 0, 'hello' } end\n"), overMemory},
        {"messages_10000_on_one_tile", withStart("for i = 1, 10000 do message { 0, 0, 'hello' } end\n"),
         ":13: message: more messages than the 4096 a level may hold"},
        {"messages_4000_sharing_16_mib", withStart("local s = string.rep('x', 2^24) "
                                                   "for i = 1, 4000 do message { 0, 0, s } end\n"),
         overBlock},
        {"messages_4000_sharing_4_mib", withStart("local s = string.rep('x', 2^22 - 64) "
                                                  "for i = 1, 4000 do message { 0, 0, s } end\n"),
         ":13: message: the level's texts come to more than 1 MiB"},
        {"model_table_passed_30000_times",
         withStart("local m = { 'crate', path = string.rep('p', 2^16), material = 'wall' } "
                   "for i = 1, 30000 do model(m) end\n"),
         ":13: model \"crate\": the level's texts come to more than 1 MiB"},
        {"piece_list_of_a_million_shared_by_200000_tiles",
         withStart("local p = {} for i = 1, 1e6 do p[i] = 'floor' end "
                   "for i = 1, 200000 do tile { 0, 0, pieces = p } end\n"),
         overBlock},
        {"piece_list_of_262143_shared_by_4000_tiles",
         withStart("local p = {} for i = 1, 2^18 - 1 do p[i] = 'floor' end " +
                   cells("4000", "tile { " + cell + ", pieces = p }")),
         ":13: tile (1, 0): 262143 pieces, more than the 10 instances a tile holds", 21},
        {"rotation_list_shared_by_2000_props",
         withStart("local r = {} for i = 1, 1e5 do r[i] = { 90, 'y' } end "
                   "for i = 1, 2000 do prop { 'wall', 0, 0, rotate = r } end\n"),
         ":13: prop \"wall\": 100000 turns, more than the 16 a prop may take", 21},
        // Paths that leave the run tree, refused by the check before any window would open.
        {"model_from_etc_passwd", withStart("model { 'passwd', path = '/etc/passwd', material = 'wall' }\n"),
         ":13: model \"passwd\": path \"/etc/passwd\" is absolute; give a path inside the run tree"},
        {"texture_from_proc_self_environ",
         withStart("material { 'environ', diffuse = '/proc/self/environ', normal = 'assets/texture/gold_normal.png', "
                   "specular = 'assets/texture/gold_specular.png' }\n"),
         ":13: material \"environ\": diffuse \"/proc/self/environ\" is absolute"},
        {"model_that_climbs_out",
         withStart("model { 'passwd', path = 'assets/model/../../../../../../etc/passwd', material = 'wall' }\n"),
         ":13: model \"passwd\": path \"assets/model/../../../../../../etc/passwd\" climbs out of the run tree "
         "with .."},
        {"model_through_a_link_out",
         withStart("model { 'passwd', path = 'assets/model/out.model', material = 'wall' }\n"),
         ":13: model \"passwd\": path \"assets/model/out.model\" leads out of the run tree through a link"},
        // Texts that would drive the terminal reach it escaped: ESC, an OSC title, BEL, NUL, a C1 control as UTF-8
        // and a byte that is no UTF-8.
        {"escapes_in_a_name", withStart("prop { '\\27[2J\\27]0;owned\\7', 0, 0 }\n"),
         ":13: prop \"\\x1b[2J\\x1b]0;owned\\x07\" on (0, 0): unknown model \"\\x1b[2J\\x1b]0;owned\\x07\""},
        {"zero_byte_in_a_path", withStart("model { 'm', path = 'x\\0\\27[2J', material = 'wall' }\n"),
         ":13: model \"m\": path \"x\\x00\\x1b[2J\" holds a control character"},
        {"controls_in_an_error", withStart("error('\\27[2J\\7\\194\\155 \\255 h\\195\\182hle')\n"),
         ":13: \\x1b[2J\\x07\\xc2\\x9b \\xff h\xc3\xb6hle; the level stopped there with this error"},
        {"one_cell_with_200_tiles", withStart("for i = 1, 200 do tile { 1, 1 } end\n"),
         ":13: tile (1, 1): 200 tiles on one cell, the first from line 13"},
    };
}

// The levels lie in a folder of their own, read from a copy of the run tree that holds a link out of it.
class HostileLevels : public ::testing::Test {
protected:
    void SetUp() override
    {
        directory = "/tmp/dungeon-hostile-levels-" + std::to_string(getpid());
        std::filesystem::create_directories(directory);
        std::filesystem::create_symlink("/etc/passwd", tree.directory() + "/assets/model/out.model");
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    RunTreeCopy tree{DUNGEON_RUN_DIR};
    std::string directory;
};

} // namespace

TEST_F(HostileLevels, EachEndsWithItsLineInTimeAndWithinItsMemory)
{
    const std::vector<HostileLevel> rows = hostileLevels();
    std::vector<std::unique_ptr<ProgramRunner>> runners;
    for (const HostileLevel& row : rows) {
        const std::string path = directory + "/" + row.name + ".lua";
        std::ofstream(path, std::ios::binary) << row.text;
        runners.push_back(std::make_unique<ProgramRunner>(tree.directory() + "/level-info", tree.directory(),
                                                          std::vector<std::string>{path}));
        runners.back()->withoutDisplay();
        runners.back()->limitMemory(rowMebibytes);
    }
    // The rows the clock stops end after 2 seconds however busy the machine is, so they run all at once; the others
    // must reach their limit before the clock does, so they run two at a time, as many as a small machine's cores.
    std::vector<ProgramResult> results(rows.size());
    std::vector<size_t> clocked;
    std::vector<size_t> others;
    for (size_t i = 0; i < rows.size(); ++i)
        (rows[i].line == overTime ? clocked : others).push_back(i);
    const auto runRows = [&](const std::vector<size_t>& chosen) {
        std::vector<std::unique_ptr<ProgramRunner>> together;
        for (size_t i : chosen)
            together.push_back(std::move(runners[i]));
        const std::vector<ProgramResult> ended = ProgramRunner::runTogether(together, 3 * rowSeconds);
        for (size_t k = 0; k < chosen.size(); ++k)
            results[chosen[k]] = ended[k];
    };
    runRows(clocked);
    for (size_t first = 0; first < others.size(); first += 2)
        runRows(std::vector<size_t>(others.begin() + first, others.begin() + std::min(first + 2, others.size())));

    for (size_t i = 0; i < rows.size(); ++i) {
        const HostileLevel& row = rows[i];
        const ProgramResult& result = results[i];
        const std::string path = directory + "/" + row.name + ".lua";
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(result.timedOut);
        EXPECT_FALSE(result.overMemory);
        EXPECT_EQ(result.signal, 0) << "level-info crashed";
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_LT(result.seconds, rowSeconds);
        EXPECT_LT(result.peakMiB, rowMebibytes);
        EXPECT_EQ(result.err.compare(0, path.size() + row.line.size(), path + row.line), 0) << result.err;
        EXPECT_EQ(static_cast<size_t>(std::count(result.err.begin(), result.err.end(), '\n')), row.lines) << result.err;
        EXPECT_EQ(result.err.back(), '\n');
        EXPECT_EQ(result.out, "");
        const auto control = [](char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7f; };
        EXPECT_TRUE(std::none_of(result.err.begin(), result.err.end(), control)) << "a control character reached the "
                                                                                   "terminal";
        std::ifstream kept(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), row.text) << "the level was changed";
    }
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory))
        ++files;
    EXPECT_EQ(files, rows.size()) << "level-info wrote a file beside the levels";
}
