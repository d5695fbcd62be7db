// F12 against what may already lie in screenshots/: a shot never goes over a file or through a link, and a folder it
// cannot use is named in its line; each case is a program of its own under a time and memory limit.
#include "support/BuildPaths.h"

#include "RunTreeCopy.h"
#include "support/PictureFiles.h"
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Given separately to the wait for the window, the wait for the screenshot's line and the wait for
// the exit, so one case may take up to three times this long.
const double runTimeout = 300.0;
const long memoryMiB = 2048;
// The shot's name is the second it is taken in; the run's seconds lie within this many of the test's start.
const int stampSeconds = 240;

// The names a shot taken in each second of the run would have, without a number.
std::vector<std::string> stampsOfTheRun()
{
    // The second of the shot is not known beforehand, so the cases prepare every candidate:
    // offsets -5 to 239 give 245 names. Each is converted to local time by itself, so a clock
    // change during the run is followed too.
    std::vector<std::string> stamps;
    const std::time_t now = std::time(nullptr);
    for (int offset = -5; offset < stampSeconds; ++offset) {
        const std::time_t at = now + offset;
        std::tm local = {};
        localtime_r(&at, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
        stamps.push_back(stamp);
    }
    return stamps;
}

// lineStart also decides how a case is judged: when it equals `saved`, a new picture must appear
// in the folder, otherwise nothing may change.
struct FolderCase {
    const char* name;
    // Lays out the folder, and a place beside it, before the run.
    std::function<void(const std::string& folder, const std::string& beside, const std::vector<std::string>& stamps)>
        prepare;
    // The line starts so; a saved shot's line then goes on with a stamp of the run and this ending.
    std::string lineStart;
    // For a saved shot, what follows the stamp in the file's name; for a refusal, text that must
    // stand somewhere in the line, or empty when lineStart already holds the whole line.
    std::string savedEnding;
    // Such a case rests on mode bits, which do not bind root, so it is skipped there.
    bool refusedByPermissions = false;
};

// googletest finds this by argument-dependent lookup and names the case in its messages instead of
// dumping the struct's bytes.
void PrintTo(const FolderCase& c, std::ostream* out)
{
    *out << c.name;
}

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Every file under the directory with its bytes; a link is kept as where it points.
std::map<std::string, std::string> contents(const std::string& directory)
{
    std::map<std::string, std::string> found;
    std::error_code error;
    // symlink_status does not follow links, so a link to nothing counts as present; plain exists()
    // would report it missing.
    if (!fs::exists(fs::symlink_status(directory, error)))
        return found;
    // The path may itself be a file or a link, as in two of the cases; it is then the map's one
    // entry, under its own path.
    if (fs::is_symlink(fs::symlink_status(directory, error)) || !fs::is_directory(directory, error)) {
        found[directory] = fs::is_symlink(fs::symlink_status(directory, error))
                               ? "-> " + fs::read_symlink(directory, error).string()
                               : readFile(directory);
        return found;
    }
    // The iterator does not descend through links to directories, so what lies behind a link is
    // not listed here. An empty folder gives an empty map.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory, error)) {
        const fs::file_status status = entry.symlink_status();
        if (fs::is_symlink(status))
            found[entry.path().string()] = "-> " + fs::read_symlink(entry.path(), error).string();
        else if (fs::is_regular_file(status))
            found[entry.path().string()] = readFile(entry.path().string());
        else
            found[entry.path().string()] = "(directory)";
    }
    return found;
}

// These two must stay above folderCases, whose entries copy them: objects in one file are
// initialised in the order of their definitions.
const std::string saved = "Screenshot saved as screenshots/";
const std::string notSaved = "Screenshot not saved: ";

const FolderCase folderCases[] = {
    {"NamesOfTheSecondTaken",
     [](const std::string& folder, const std::string&, const std::vector<std::string>& stamps) {
         fs::create_directory(folder);
         // With both X.png and X_2.png taken for every second X, the first free name is X_3.png.
         for (const std::string& stamp : stamps) {
             writeText(folder + "/" + stamp + ".png", "the first shot of " + stamp);
             writeText(folder + "/" + stamp + "_2.png", "the second shot of " + stamp);
         }
     },
     saved, "_3.png"},
    {"NameIsALinkToAFileElsewhere",
     [](const std::string& folder, const std::string& beside, const std::vector<std::string>& stamps) {
         fs::create_directory(folder);
         writeText(beside + "/precious.txt", "not a screenshot");
         for (const std::string& stamp : stamps)
             fs::create_symlink(beside + "/precious.txt", folder + "/" + stamp + ".png");
     },
     saved, "_2.png"},
    {"NameIsALinkToNothingYet",
     [](const std::string& folder, const std::string& beside, const std::vector<std::string>& stamps) {
         // A check that follows the link finds no file and takes the name for free; creating the
         // file through it would then make the target in `beside`, where the last comparison sees
         // it.
         fs::create_directory(folder);
         for (const std::string& stamp : stamps)
             fs::create_symlink(beside + "/made-through-a-link-" + stamp, folder + "/" + stamp + ".png");
     },
     saved, "_2.png"},
    {"NameIsAFolder",
     [](const std::string& folder, const std::string&, const std::vector<std::string>& stamps) {
         fs::create_directory(folder);
         for (const std::string& stamp : stamps) {
             fs::create_directory(folder + "/" + stamp + ".png");
             writeText(folder + "/" + stamp + ".png/inside", "kept");
         }
     },
     saved, "_2.png"},
    {"FolderIsAFile",
     [](const std::string& folder, const std::string&, const std::vector<std::string>&) {
         writeText(folder, "a file where the folder should be");
     },
     notSaved + "cannot make screenshots: Not a directory\n", ""},
    {"FolderIsALinkToNothing",
     [](const std::string& folder, const std::string& beside, const std::vector<std::string>&) {
         // mkdir does not follow a link in the last place of its path, so the name counts as taken
         // and the error is "File exists".
         fs::create_symlink(beside + "/no-such-folder", folder);
     },
     notSaved + "cannot make screenshots: File exists\n", ""},
    {"FolderCannotBeWritten",
     [](const std::string& folder, const std::string&, const std::vector<std::string>&) {
         fs::create_directory(folder);
         // Reading and searching stay allowed, so contents() can still list the folder; only
         // making a file in it is refused.
         chmod(folder.c_str(), 0555);
     },
     notSaved + "cannot write screenshots/", ".png: Permission denied", true},
};

class ScreenshotFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(ScreenshotFolder, NeverWritesOverAFileAndNamesWhatStoppedIt)
{
    const FolderCase& c = GetParam();
    if (c.refusedByPermissions && geteuid() == 0)
        GTEST_SKIP() << "nothing stops root from writing";
    RunTreeCopy tree(DUNGEON_RUN_DIR);
    const std::string folder = tree.directory() + "/screenshots";
    const std::string beside = tree.directory() + "/beside";
    fs::create_directory(beside);
    // Taken before the program starts, since the shot's second must fall within the list.
    const std::vector<std::string> stamps = stampsOfTheRun();
    c.prepare(folder, beside, stamps);
    // Both records are made after prepare, so the case's own files belong to the state that must
    // survive.
    const std::map<std::string, std::string> before = contents(folder);
    const std::map<std::string, std::string> besideBefore = contents(beside);

    // The program works in the copy, so its relative screenshots/ is the folder prepared above.
    ProgramRunner program(runTreePath("dungeon"), tree.directory(), {"--no-route"});
    program.limitMemory(memoryMiB);
    program.start();
    const unsigned long window = program.waitForWindow("Hello GL", runTimeout);
    ASSERT_NE(window, 0u);
    program.sendKey(window, "F12");
    // Escape is sent only once the line is out, so quitting cannot overtake the shot.
    ASSERT_TRUE(program.waitForOutput("Screenshot ", runTimeout));
    program.sendKey(window, "Escape");
    const ProgramResult result = program.wait(runTimeout);
    // Undoes the read-only case ahead of the result checks, which may end the test early.
    // Elsewhere it does no harm to the comparison: contents() records no modes, and on a link to
    // nothing the call just fails.
    chmod(folder.c_str(), 0755);
    EXPECT_FALSE(result.timedOut);
    EXPECT_FALSE(result.overMemory);
    ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
    EXPECT_EQ(result.err, "\n");

    const size_t at = result.out.find("Screenshot ");
    ASSERT_NE(at, std::string::npos) << result.out;
    // The newline is kept, since some expected lines end in one. With the line at 20 and its
    // newline at 60, the length is 60 + 1 - 20 = 41. Without a newline, npos + 1 wraps to 0 and
    // the huge length that results takes the rest of the output.
    const std::string line = result.out.substr(at, result.out.find('\n', at) + 1 - at);
    ASSERT_EQ(line.rfind(c.lineStart, 0), 0u) << line;

    std::map<std::string, std::string> after = contents(folder);
    if (c.lineStart == saved) {
        const std::string rest = line.substr(saved.size());
        // The name ends at the first space. It must equal a stamp plus the ending exactly, so a _2
        // where _3 is due fails.
        const std::string name = rest.substr(0, rest.find(' '));
        bool ofTheRun = false;
        for (const std::string& stamp : stamps)
            ofTheRun = ofTheRun || name == stamp + c.savedEnding;
        EXPECT_TRUE(ofTheRun) << line;
        const Picture shot = loadPicture(folder + "/" + name);
        EXPECT_EQ(shot.width, 1280) << name;
        // Removing the new shot, which must be there exactly once, leaves a map that can be
        // compared whole with the one from before.
        EXPECT_EQ(after.erase(folder + "/" + name), 1u) << name;
    } else if (!c.savedEnding.empty()) {
        EXPECT_NE(line.find(c.savedEnding), std::string::npos) << line;
    }
    // Every file that was there is there as it was, and nothing else came, there or through a link.
    EXPECT_EQ(after, before);
    EXPECT_EQ(contents(beside), besideBefore);
}

INSTANTIATE_TEST_SUITE_P(Folders, ScreenshotFolder, testing::ValuesIn(folderCases),
                         [](const testing::TestParamInfo<FolderCase>& test) { return std::string(test.param.name); });

}
