// The start-up script through the real Lua interpreter, each case in a directory of its own.
#include "app/StartupScript.h"
#include "support/BoundedChild.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A scratch working directory holding assets/lua/sample_script.lua with the given text (or no script at all).
class ScriptDirectory {
public:
    // The constructor moves the whole process into the new directory, because the script is found
    // by a path relative to the working directory. Whatever runs while the object lives sees that
    // directory, so two of them must end in the reverse order of their making. With a null script
    // the folders are still made, which leaves the script file itself as the one thing missing.
    explicit ScriptDirectory(const char* script)
    {
        // mkdtemp writes the unique name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/startup_script_XXXXXX";
        root = mkdtemp(pattern);
        mkdir((root + "/assets").c_str(), 0755);
        mkdir((root + "/assets/lua").c_str(), 0755);
        if (script)
            std::ofstream(root + "/assets/lua/sample_script.lua") << script;
        char here[4096];
        // Taken before chdir, since afterwards the directory to go back to could no longer be
        // asked for.
        previous = getcwd(here, sizeof here);
        EXPECT_EQ(chdir(root.c_str()), 0);
    }
    // Leaves the directory before deleting it, so the process never stands in a removed one. The
    // root is an absolute path, so the removal works from wherever the process returns to.
    ~ScriptDirectory()
    {
        EXPECT_EQ(chdir(previous.c_str()), 0);
        std::system(("rm -rf " + root).c_str());
    }

private:
    std::string root;
    std::string previous;
};

struct ScriptOutput {
    std::string out;
    std::string err;
};

// The scene's step: create, run, read the keys and the sound, close.
ScriptOutput runStartupScript(game::KeyBindings* keys = nullptr, float* volume = nullptr)
{
    // Both captures begin before the script object exists, so output from its construction and
    // from close counts too. Googletest allows one capture of each stream at a time, so this
    // function must not be called while another capture is running.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The order matters: the tables are globals that the script leaves behind, so they can be read
    // only after run and before close. The reads follow even when run reported an error, and
    // several cases below rely on that.
    StartupScript script;
    script.run();
    script.readKeys();
    script.readSound();
    script.close();
    // Copied after close, so the settings have to be held in the object itself and not in the Lua
    // state. A null pointer means that the caller does not want the value.
    if (keys)
        *keys = script.keyBindings;
    if (volume)
        *volume = script.soundVolume;
    // Lua's print goes through C's buffered stdout, so the text is pushed out while the capture
    // still holds the stream.
    fflush(stdout);
    ScriptOutput output;
    output.err = testing::internal::GetCapturedStderr();
    output.out = testing::internal::GetCapturedStdout();
    return output;
}

// errorPart is read only when errorStart is set, so a clean case leaves both null and a failing
// case must give both.
struct ScriptCase {
    const char* name;
    const char* script;       // null: no file at all
    const char* errorStart;   // null: nothing but the final empty line
    const char* errorPart;    // must appear in the error line
};

class StartupScriptCases : public testing::TestWithParam<ScriptCase> {};

TEST_P(StartupScriptCases, ReportsOnStandardErrorAndEndsWithAnEmptyLine)
{
    const ScriptCase& c = GetParam();
    // Declared outside the block so that it outlives the directory: by the time the checks run,
    // the process is back where it started.
    ScriptOutput output;
    {
        ScriptDirectory directory(c.script);
        output = runStartupScript();
    }
    if (!c.errorStart) {
        EXPECT_EQ(output.err, "\n");
        return;
    }
    const std::string start = c.errorStart;
    // The two extra characters are the error line's end and the empty line. This must stop the
    // test when it fails, because the substr below counts back two from the end and would throw on
    // a shorter text.
    ASSERT_GE(output.err.size(), start.size() + 2) << output.err;
    EXPECT_EQ(output.err.substr(0, start.size()), start) << output.err;
    EXPECT_NE(output.err.find(c.errorPart), std::string::npos) << output.err;
    // One error line, then the empty line.
    EXPECT_EQ(output.err.substr(output.err.size() - 2), "\n\n") << output.err;
    // The first line end is the last but one character, so the message itself holds none. For "--
    // 42\n\n", 7 characters long, the first is at 5.
    EXPECT_EQ(output.err.find('\n'), output.err.size() - 2) << output.err;
}

// The expected line number is where the error arises: t.field stands on the script's second line,
// hence ":2:". Level 0 in error(..., 0) keeps Lua from putting the position in front, so those
// messages start right after the dashes. In the last case the doubled backslashes in the expected
// text are literal characters, so the raised line end arrives as a backslash and an n and the
// message stays on one line.
const ScriptCase scriptCases[] = {
    {"Success", "local x = 1 + 1\n", nullptr, nullptr},
    {"SeveralReturnValuesIgnored", "return 1, 'two', {}, nil\n", nullptr, nullptr},
    {"SyntaxError", "local = = 3\n", "-- assets/lua/sample_script.lua:1:", "near '='"},
    {"RunTimeError", "local t = nil\nprint(t.field)\n", "-- assets/lua/sample_script.lua:2:", "attempt to index"},
    {"RaisedString", "error('the door is stuck')\n", "-- assets/lua/sample_script.lua:1: ", "the door is stuck"},
    {"RaisedNumberHasItsText", "error(42, 0)\n", "-- 42", "42"},
    {"RaisedTable", "error({})\n", "-- (error object is a table value)", "table"},
    {"RaisedNil", "error()\n", "-- (error object is a nil value)", "nil"},
    {"MissingFile", nullptr, "-- cannot open assets/lua/sample_script.lua", "sample_script.lua"},
    // What a terminal would act on (a clear-screen, a title change, a bell, a NUL, a line end) arrives escaped.
    {"RaisedTextWithControls", "error('\\27[2J\\27]0;owned\\7 and \\0 too\\n', 0)\n",
     "-- \\x1b[2J\\x1b]0;owned\\x07 and \\x00 too\\n", "owned"},
};

// Googletest builds the test names from these, so within a table they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scripts, StartupScriptCases, testing::ValuesIn(scriptCases),
                         [](const testing::TestParamInfo<ScriptCase>& test) { return std::string(test.param.name); });

TEST(StartupScript, ScriptSeesTheStandardLibrariesAndPrintsOnStandardOutput)
{
    ScriptOutput output;
    {
        ScriptDirectory directory("print(string.format('%d %s', math.floor(2.5), type(os.time())))\n");
        output = runStartupScript();
    }
    EXPECT_EQ(output.out, "2 number\n");
    EXPECT_EQ(output.err, "\n");
}

// EXPECT_EXIT runs the statement in a child process, so os.exit ends that child and not the test
// program. The directory object stays with the parent, which removes it afterwards.
TEST(StartupScript, ScriptCanEndTheWholeProgram)
{
    ScriptDirectory directory("os.exit(3)\n");
    EXPECT_EXIT(
        {
            StartupScript script;
            script.run();
        },
        testing::ExitedWithCode(3), "");
}

struct KeysCase {
    const char* name;
    const char* script;
    // The actions whose keys end up other than their defaults.
    std::map<std::string, int32_t> changed;
    // Standard error, the closing empty line included.
    const char* err;
};

class StartupScriptKeys : public testing::TestWithParam<KeysCase> {};

// Every action is compared, not just the listed ones: an action absent from `changed` must still
// have its default. A rebinding that spills over to another action therefore fails too.
TEST_P(StartupScriptKeys, TableLeftByTheScriptRebindsAndBadEntriesAreReportedBeforeTheEmptyLine)
{
    const KeysCase& c = GetParam();
    ScriptOutput output;
    game::KeyBindings keys;
    {
        ScriptDirectory directory(c.script);
        output = runStartupScript(&keys);
    }
    EXPECT_EQ(output.err, c.err);
    const game::KeyBindings defaults;
    for (size_t action = 0; action < game::KeyBindings::actionCount; ++action) {
        SCOPED_TRACE(game::KeyBindings::actionName(action));
        const auto change = c.changed.find(game::KeyBindings::actionName(action));
        EXPECT_EQ(keys.keys[action], change == c.changed.end() ? defaults.keys[action] : change->second);
    }
}

// In the case with bad entries, forward takes i first, so quit, which asks for i as well, keeps
// escape. That clash is reported after the unknown names, and those sort as text: 1, dance, zoom.
// EveryActionNamed spells out the defaults, so nothing counts as changed. In ArrowKeys, 'left' is
// the name of a key, while left in the other tables is an action.
const KeysCase keysCases[] = {
    {"NoTable", "print('hello')\n", {}, "\n"},
    {"ForwardOnI", "keys = { forward = 'i' }\n", {{"forward", SDLK_i}}, "\n"},
    {"EveryActionNamed",
     "keys = { forward = 'w', back = 's', left = 'q', right = 'e', turn_left = 'a', turn_right = 'd',\n"
     "         dismiss = 'return', cast = 'l', end_light = 'k', quit = 'escape' }\n",
     {},
     "\n"},
    {"ArrowKeys", "keys = { forward = 'up', back = 'down', turn_left = 'left', turn_right = 'right' }\n",
     {{"forward", SDLK_UP}, {"back", SDLK_DOWN}, {"turn_left", SDLK_LEFT}, {"turn_right", SDLK_RIGHT}},
     "\n"},
    {"BadEntriesInActionOrderThenUnknownNamesSorted",
     "keys = { zoom = 'z', forward = 'i', cast = 7, back = 'nokey', [1] = 'x', dance = 'y', quit = 'i' }\n",
     {{"forward", SDLK_i}},
     "-- keys.back: no key is named \"nokey\"; back keeps s\n"
     "-- keys.cast: a key name is a string, not a number; cast keeps l\n"
     "-- keys.1: no such action (the actions are forward, back, left, right, turn_left, turn_right, dismiss, cast, "
     "end_light, quit)\n"
     "-- keys.dance: no such action (the actions are forward, back, left, right, turn_left, turn_right, dismiss, cast, "
     "end_light, quit)\n"
     "-- keys.zoom: no such action (the actions are forward, back, left, right, turn_left, turn_right, dismiss, cast, "
     "end_light, quit)\n"
     "-- keys.quit: i is forward's key too; quit keeps escape\n"
     "\n"},
    {"NotATable", "keys = 'wasd'\n", {}, "-- keys is a string, not a table; every action keeps its key\n\n"},
    {"NamesWithControls", "keys = { ['\\27[2J'] = 'x', forward = '\\27]0;owned\\7' }\n", {},
     "-- keys.forward: no key is named \"\\x1b]0;owned\\x07\"; forward keeps w\n"
     "-- keys.\\x1b[2J: no such action (the actions are forward, back, left, right, turn_left, turn_right, dismiss, "
     "cast, end_light, quit)\n"
     "\n"},
    // Reading the table must not run the script's metamethods, which could raise errors outside any protection.
    {"StrictGlobalsAndATableThatRaises",
     "keys = setmetatable({ forward = 'i' }, { __index = function() error('no such key') end })\n"
     "setmetatable(_G, { __index = function() error('undefined global') end })\n",
     {{"forward", SDLK_i}},
     "\n"},
    {"TableLeftBeforeARunTimeError", "keys = { forward = 'i' }\nerror('later')\n", {{"forward", SDLK_i}},
     "-- assets/lua/sample_script.lua:2: later\n\n"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, StartupScriptKeys, testing::ValuesIn(keysCases),
                         [](const testing::TestParamInfo<KeysCase>& test) { return std::string(test.param.name); });

// The volume is the one in force after the script has run, so a rejected value is paired with 1,
// the default.
struct SoundCase {
    const char* name;
    const char* script;
    float volume;
    // Standard error, the closing empty line included.
    const char* err;
};

class StartupScriptSound : public testing::TestWithParam<SoundCase> {};

// Each script runs in a child under a time and memory limit; its standard error and the volume come back as its line.
TEST_P(StartupScriptSound, TableLeftByTheScriptSetsTheVolumeAndBadValuesAreReported)
{
    const SoundCase& c = GetParam();
    const ChildOutcome outcome = runBounded(
        [&c](std::string& line) {
            // Lies outside the range of volumes, so a value that was never filled in would show as
            // -1.000 and match no case.
            float volume = -1.0f;
            ScriptOutput output;
            {
                ScriptDirectory directory(c.script);
                output = runStartupScript(nullptr, &volume);
            }
            char reading[32];
            snprintf(reading, sizeof reading, "volume %.3f", volume);
            // Standard error and the volume travel back joined in one string, as the child's
            // memory is not shared with the test. Quieter, for example, gives "\nvolume 0.800".
            line = output.err + reading;
            return 0;
        },
        {10.0, 256, 0});
    ASSERT_EQ(outcome.exitStatus, 0) << "signal " << outcome.signal << (outcome.timedOut ? ", timed out" : "");
    char expected[32];
    // Both sides are printed to three decimals, so the comparison is one of text and float
    // rounding below that does not matter.
    snprintf(expected, sizeof expected, "volume %.3f", c.volume);
    EXPECT_EQ(outcome.line, std::string(c.err) + expected);
}

// Both ends of the range are accepted, and -1e-9 shows that the lower one has no tolerance. NaN
// needs its own case because every ordered comparison with it is false: a check for below 0 or
// above 1 would let it through. Unknown settings sort by their printed text, so "(a boolean)"
// comes before "1" and "1" before "pitch".
const SoundCase soundCases[] = {
    {"NoTable", "print('hello')\n", 1.0f, "\n"},
    {"Quieter", "sound = { volume = 0.8 }\n", 0.8f, "\n"},
    {"Silence", "sound = { volume = 0 }\n", 0.0f, "\n"},
    {"FullLoudness", "sound = { volume = 1 }\n", 1.0f, "\n"},
    {"EmptyTable", "sound = {}\n", 1.0f, "\n"},
    {"AboveOne", "sound = { volume = 1.5 }\n", 1.0f,
     "-- sound.volume: 1.5 is not between 0 and 1; the volume stays 1\n\n"},
    {"JustBelowZero", "sound = { volume = -1e-9 }\n", 1.0f,
     "-- sound.volume: -1e-09 is not between 0 and 1; the volume stays 1\n\n"},
    {"NotANumber", "sound = { volume = 0/0 }\n", 1.0f,
     "-- sound.volume: nan is not between 0 and 1; the volume stays 1\n\n"},
    {"Infinite", "sound = { volume = math.huge }\n", 1.0f,
     "-- sound.volume: inf is not between 0 and 1; the volume stays 1\n\n"},
    // A number written as text is a mistake the script can see, not one to guess past.
    {"NumberAsText", "sound = { volume = '0.5' }\n", 1.0f,
     "-- sound.volume: a volume is a number, not a string; the volume stays 1\n\n"},
    {"VolumeATable", "sound = { volume = {} }\n", 1.0f,
     "-- sound.volume: a volume is a number, not a table; the volume stays 1\n\n"},
    {"UnknownSettingsSortedAfterTheVolume", "sound = { volume = 0.5, pitch = 2, [1] = 3, [true] = 4 }\n", 0.5f,
     "-- sound.(a boolean): no such setting (the one setting is volume)\n"
     "-- sound.1: no such setting (the one setting is volume)\n"
     "-- sound.pitch: no such setting (the one setting is volume)\n\n"},
    {"NotATable", "sound = 0.5\n", 1.0f, "-- sound is a number, not a table; the volume stays 1\n\n"},
    // Reading the table must not run the script's metamethods, which could raise errors outside any protection.
    {"TableThatRaises",
     "sound = setmetatable({ volume = 0.25 }, { __index = function() error('no such key') end })\n", 0.25f, "\n"},
    {"TableLeftBeforeARunTimeError", "sound = { volume = 0.5 }\nerror('later')\n", 0.5f,
     "-- assets/lua/sample_script.lua:2: later\n\n"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, StartupScriptSound, testing::ValuesIn(soundCases),
                         [](const testing::TestParamInfo<SoundCase>& test) { return std::string(test.param.name); });

TEST(StartupScript, ShippedScriptGreetsWithTheLuaVersion)
{
    // The test runs in the run tree, where the real script lies.
    game::KeyBindings keys;
    // Starts at neither the default 1 nor the expected 0.8, so the value checked at the end must
    // have come from the script.
    float volume = 0.0f;
    const ScriptOutput output = runStartupScript(&keys, &volume);
    EXPECT_NE(output.out.find("Lua 5.1"), std::string::npos) << output.out;
    // The first line end is also the last character, so the greeting is exactly one line.
    EXPECT_EQ(output.out.find('\n'), output.out.size() - 1) << output.out;
    EXPECT_EQ(output.err, "\n");
    // Its example of a key table stays a comment, so every action keeps its key.
    const game::KeyBindings defaults;
    EXPECT_TRUE(std::equal(std::begin(keys.keys), std::end(keys.keys), std::begin(defaults.keys)));
    EXPECT_FLOAT_EQ(volume, 0.8f);
}

} // namespace
