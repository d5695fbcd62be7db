// The level read in a contained call, its answer decoded and checked again, and each way it can fail as one line.
#include "level/ContainedLevel.h"

#include "base/PrintableText.h"
#include "level/LevelAnswer.h"
#include "level/LevelCheck.h"
#include "level/LevelFile.h"
#include "platform/ContainedCall.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <utility>

namespace level {

namespace {

// The tests of the containment make the reading fail after the sandbox, as a fault of the reader itself would, by
// this variable: "crash", "hang", "allocate" or "damage" (half of the answer).
void faultForTests(std::string& answer)
{
    // Without the variable the bytes go back unchanged.
    const char* fault = std::getenv("DUNGEON_LEVEL_READER_FAULT");
    if (fault == nullptr)
        return;
    if (std::strcmp(fault, "crash") == 0)
        std::raise(SIGSEGV);
    // The volatile counter makes each turn of the loop count as work, so the compiler cannot drop
    // it.
    if (std::strcmp(fault, "hang") == 0) {
        for (volatile unsigned spin = 0;; spin = spin + 1) {
        }
    }
    if (std::strcmp(fault, "allocate") == 0) {
        // Blocks of 16 MiB: a limit of 512 MiB is met after at most 32 of them. Each block is
        // written to, because memory that is only reserved may not count as used.
        constexpr size_t block = size_t{16} << 20;
        std::vector<std::unique_ptr<char[]>> blocks;
        for (;;) {
            blocks.emplace_back(new char[block]);
            std::memset(blocks.back().get(), 1, block);
        }
    }
    if (std::strcmp(fault, "damage") == 0)
        answer.resize(answer.size() / 2);
}

std::string readApart(const std::string& path, LevelCheck::WalkWarnings walkWarnings)
{
    // Runs inside the contained call, so the returned bytes are the one way its findings get back.
    // The check is skipped when the file could not be read, since there is then no whole
    // description to check.
    LevelAnswer answer;
    if (LevelFile::read(path, answer.description, answer.errors))
        LevelCheck::check(answer.description, answer.errors, answer.warnings, walkWarnings);
    // Set after the check, which adds to the same errors; warnings alone do not clear it.
    answer.described = answer.errors.empty();
    std::string bytes = answer.encode();
    faultForTests(bytes);
    return bytes;
}

// Why a reading that gave no answer was stopped; empty for an answer.
std::string failureOf(const ContainedCall::Outcome& outcome)
{
    using Ending = ContainedCall::Ending;
    // The empty string for an answer is what read tests to choose between taking the bytes and
    // reporting a failure. A call that never started leaves the switch and gets the general line
    // at the end.
    switch (outcome.ending) {
    case Ending::answered:
        return "";
    case Ending::crashed:
        return "reading the level crashed: it ended with " + outcome.detail;
    case Ending::outOfTime:
        return "reading the level ran out of time: it was stopped after " +
               std::to_string(ContainedLevel::processorSeconds) + " seconds of the processor or " +
               std::to_string(ContainedLevel::clockSeconds) + " on the clock";
    case Ending::outOfMemory:
        return "reading the level ran out of memory: it was stopped at " + std::to_string(ContainedLevel::memoryMiB) +
               " MiB";
    case Ending::answerTooLong:
        return "reading the level gave an answer of more than " + std::to_string(LevelAnswer::largestBytes >> 20) +
               " MiB, more than any level needs";
    case Ending::notStarted:
        break;
    }
    return "cannot read the level apart from the program: " + outcome.detail;
}

} // namespace

bool ContainedLevel::read(const std::string& path, LevelDescription& description, std::vector<std::string>& errors,
                          std::vector<std::string>& warnings, LevelCheck::WalkWarnings walkWarnings)
{
    ContainedCall::Limits limits;
    limits.processorSeconds = processorSeconds;
    limits.clockSeconds = clockSeconds;
    // Shifting by 20 turns MiB into bytes: 512 becomes 536870912.
    limits.memoryBytes = memoryMiB << 20;
    limits.answerBytes = LevelAnswer::largestBytes;
    const ContainedCall::Outcome outcome =
        ContainedCall::run([&path, walkWarnings] { return readApart(path, walkWarnings); }, limits);
    const std::string failure = failureOf(outcome);
    if (failure.empty())
        return take(path, outcome.answer, description, errors, warnings, walkWarnings);
    errors.push_back(printableText(path + ": " + failure));
    return false;
}

bool ContainedLevel::take(const std::string& path, const std::string& answer, LevelDescription& description,
                          std::vector<std::string>& errors, std::vector<std::string>& warnings,
                          LevelCheck::WalkWarnings walkWarnings)
{
    // Decoded into a local answer, so that the caller's description stays as it was on each path
    // that returns false.
    LevelAnswer taken;
    std::string problem;
    if (!taken.decode(answer, path, problem)) {
        errors.push_back(printableText(path + ": the level reader's answer is damaged: " + problem));
        return false;
    }
    // Errors and warnings are passed on before described is tested, as a refused level is
    // explained by these very lines.
    for (const std::string& line : taken.errors)
        errors.push_back(printableText(line));
    for (const std::string& line : taken.warnings)
        warnings.push_back(printableText(line));
    if (!taken.described)
        return false;
    // The rules that the program relies on are its own to hold, whatever the reader answered.
    std::vector<std::string> broken;
    // The second check's warnings are dropped, because the reader's own were already added above
    // and would appear twice.
    std::vector<std::string> unused;
    LevelCheck::check(taken.description, broken, unused, walkWarnings);
    // One broken rule is enough to refuse the answer, so only the first is reported.
    if (!broken.empty()) {
        errors.push_back(printableText(path + ": the level reader's answer breaks a rule of the level: " +
                                             broken.front()));
        return false;
    }
    // The only place where the caller's description changes.
    description = std::move(taken.description);
    return true;
}

bool ContainedLevel::load(const std::string& path, LevelDescription& description,
                          LevelCheck::WalkWarnings walkWarnings)
{
    struct stat status;
    // errno is read only after stat has failed, which the order of the conditions ensures. A
    // built-in file that exists, or that fails for another reason such as a denied permission,
    // still goes through the contained reading.
    const bool carried = path == LevelFile::builtInPath && stat(path.c_str(), &status) != 0 &&
                         (errno == ENOENT || errno == ENOTDIR);
    if (carried)
        return LevelFile::load(path, description, walkWarnings);
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    const bool taken = read(path, description, errors, warnings, walkWarnings);
    // Errors come before warnings, and warnings are written even when the level is taken.
    for (const std::vector<std::string>* lines : {&errors, &warnings}) {
        for (const std::string& line : *lines)
            fprintf(stderr, "%s\n", line.c_str());
    }
    fflush(stderr);
    return taken;
}

} // namespace level
