// Sound files: every sample kept through a write and a read; damaged files and hostile paths refused, losing none.
#include "audio/WavFile.h"
#include "support/BoundedChild.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using audio::Sound;
using audio::WavFile;

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low 16 bits, low byte first, and drops anything above them: 0xFFFE goes out as FE FF.
void put16(Bytes& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Puts the low half first, so all four bytes run from least to most significant: 22050 is 0x5622
// and goes out as 22 56 00 00.
void put32(Bytes& out, uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// One chunk as it lies in a file: its name, its declared size (its true size unless given), its bytes and pad.
Bytes chunk(const char* name, const Bytes& body, int64_t declared = -1, bool pad = true)
{
    // Exactly four characters are copied, so a name must have at least four; "fmt " needs its
    // trailing space.
    Bytes out(name, name + 4);
    // A negative value asks for the true size. The parameter is 64 bits wide so that a declared
    // 0xFFFFFFFF stays positive and is not taken for the -1 of the default.
    put32(out, declared < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(declared));
    out.insert(out.end(), body.begin(), body.end());
    // RIFF chunks start at even offsets, and the pad byte is not counted in the declared size: a
    // body of 3 bytes takes 8 + 3 + 1 = 12 bytes and still declares 3.
    if (pad && body.size() % 2 == 1)
        out.push_back(0);
    return out;
}

// The fields fill 16 bytes and `size` then cuts or extends them: 14 loses the bits per sample,
// while 18 and 40 append zeros. The byte rate is derived from the rate and the frame size,
// wrapping modulo 2^32 for a rate of 0xFFFFFFFF.
Bytes format(uint32_t tag, uint32_t channels, uint32_t rate, uint32_t frameBytes, uint32_t bits, size_t size = 16)
{
    Bytes out;
    put16(out, tag);
    put16(out, channels);
    put32(out, rate);
    put32(out, rate * frameBytes);
    put16(out, frameBytes);
    put16(out, bits);
    out.resize(size, 0);
    return out;
}

// These constants are initialised in the order they stand in, so this one and the samples must
// stay above `goodMono`, which is built from them.
const Bytes monoFormat = format(1, 1, 22050, 2, 16);
// As little-endian signed 16-bit values these are 1, 32767, -32768 and -1.
const Bytes fourSamples = {0x01, 0x00, 0xFF, 0x7F, 0x00, 0x80, 0xFF, 0xFF};

// A RIFF/WAVE file around the chunks, its RIFF size true unless given.
Bytes riff(const std::vector<Bytes>& chunks, int64_t declared = -1)
{
    // The form name belongs to the body because the RIFF size counts it; the size leaves out the 8
    // bytes of "RIFF" and the size field itself.
    Bytes body = {'W', 'A', 'V', 'E'};
    // The pieces are joined as they come, with no check that they are whole chunks, so a case can
    // pass a stump of three bytes or a header written by hand.
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    Bytes out = {'R', 'I', 'F', 'F'};
    put32(out, declared < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(declared));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// The offsets in the expected lines come from this layout: the fmt chunk at byte 12, the data
// chunk at 12 + 24 = 36, and the end at 36 + 16 = 52. Its RIFF size is 52 - 8 = 44.
const Bytes goodMono = riff({chunk("fmt ", monoFormat), chunk("data", fourSamples)});

// The first argument is taken by value and extended, so passing `goodMono` leaves the shared
// constant as it was.
Bytes cat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each chunk is a bare 8-byte header with size 0, so a million of them make 8,000,000 bytes of
// body. They go to `riff` as a single piece, which avoids a million small vectors.
Bytes emptyChunks(size_t count)
{
    const uint8_t empty[8] = {'j', 'u', 'n', 'k', 0, 0, 0, 0};
    Bytes body(count * sizeof empty);
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = empty[i % sizeof empty];
    return riff({body});
}

// An empty result means the bytes were accepted. Every damaged case expects a phrase that is not
// empty, so a file decoded by mistake fails the comparison.
std::string decodeProblem(const Bytes& bytes)
{
    Sound sound;
    std::string problem;
    return WavFile::decode(bytes.data(), bytes.size(), sound, problem) ? "" : problem;
}

// Nothing is checked here, which lets the tests build sounds with 0 or 3 channels or a negative
// rate and hand them to the code that must refuse them.
Sound soundOf(int rate, int channels, std::vector<int16_t> samples)
{
    Sound sound;
    sound.sampleRate = rate;
    sound.channels = channels;
    sound.samples = std::move(samples);
    return sound;
}

// A file that cannot be opened reads as an empty string, so this cannot tell a missing file from
// an empty one; tests for absence ask the file system instead.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An existing file is replaced. The stream is a temporary that closes at the end of the statement,
// so the bytes are written out before the caller goes on to read the path.
void writeAll(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A scratch directory of the test's own, removed with everything in it.
class ScratchDirectory {
public:
    ScratchDirectory()
    {
        // `mkdtemp` replaces the six X characters in place, so the name has to be a writable array
        // and not a pointer to a literal.
        char name[] = "/tmp/wav-file-XXXXXX";
        path = mkdtemp(name) != nullptr ? name : "";
    }
    ~ScratchDirectory()
    {
        // Both calls report through `ignored` instead of throwing, since an exception leaving a
        // destructor would end the test program. The owner's rights come first because removing
        // entries needs write and search permission on the directory.
        std::error_code ignored;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

// GoogleTest accepts only letters, digits and underscores here, so "8-bit samples" becomes
// "8_bit_samples". Names within one suite must still differ after this, as GoogleTest refuses
// duplicates.
std::string caseName(std::string name)
{
    for (char& c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) == 0)
            c = '_';
    return name;
}

} // namespace

TEST(WavFile, WritingThenReadingKeepsEverySample)
{
    // The values sit at both ends of the range and around byte borders, where swapped bytes or a
    // wrongly extended sign would show: 255 is FF 00 and 256 is 00 01.
    std::vector<int16_t> extremes = {0, 1, -1, 32767, -32768, 255, 256, -256, 0x7F00, -0x7F01};
    // The products wrap into 16 bits, so 9 * 7919 = 71271 becomes 5735. With the ten values above,
    // the total is 1010, an even count that also makes 505 whole stereo frames.
    for (int i = 0; i < 1000; ++i)
        extremes.push_back(static_cast<int16_t>(i * 7919));
    const std::vector<Sound> sounds = {
        soundOf(22050, 1, extremes),
        soundOf(44100, 2, extremes),
        soundOf(1, 1, {-32768}),
        soundOf(WavFile::highestSampleRate, 2, {}),
    };
    ScratchDirectory scratch;
    for (const Sound& written : sounds) {
        // Every sound is saved to the same path, so each save after the first must replace a file.
        // The last two are shorter than those before them, and bytes left over from an older file
        // would show in the size check.
        const std::string path = scratch.path + "/sound.wav";
        std::string problem;
        ASSERT_TRUE(WavFile::save(path, written, problem)) << problem;
        Sound read;
        ASSERT_TRUE(WavFile::load(path, read, problem)) << problem;
        EXPECT_EQ(read.sampleRate, written.sampleRate);
        EXPECT_EQ(read.channels, written.channels);
        EXPECT_EQ(read.samples, written.samples);
        // The 44 bytes are 12 of RIFF header, 24 of fmt chunk and 8 of data chunk header; each
        // sample adds 2.
        EXPECT_EQ(std::filesystem::file_size(path), 44 + 2 * written.samples.size());
    }
    EXPECT_FALSE(std::filesystem::exists(scratch.path + "/sound.wav.partial"));
}

// The header as every other reader expects it: little-endian, the sizes counted as RIFF counts them.
TEST(WavFile, EncodesTheCanonicalHeader)
{
    // One stereo frame of two samples gives a frame size of 4 bytes, and -2 is stored as FE FF.
    // The expected bytes come from this file's own helpers, so a mistake that `encode` and
    // `decode` share would still be seen.
    const Bytes bytes = WavFile::encode(soundOf(22050, 2, {1, -2}));
    const Bytes expected = riff({chunk("fmt ", format(1, 2, 22050, 4, 16)), chunk("data", {1, 0, 0xFE, 0xFF})});
    EXPECT_EQ(bytes, expected);
}

TEST(WavFile, ReadsUnusualButSoundFiles)
{
    const Bytes list = chunk("LIST", {'a', 'b', 'c'});
    // `samples` counts single values, not frames: the stereo case has 8 data bytes, hence 4
    // samples in 2 frames. With the tail case the RIFF size ends the sound at byte 52; its four
    // extra bytes read as a chunk would be a header cut short.
    const struct {
        const char* what;
        Bytes bytes;
        size_t samples;
    } cases[] = {
        {"data before fmt", riff({chunk("data", fourSamples), chunk("fmt ", monoFormat)}), 4},
        {"an odd chunk with its pad byte", riff({chunk("fmt ", monoFormat), list, chunk("data", fourSamples)}), 4},
        {"an odd last chunk without its pad",
         riff({chunk("fmt ", monoFormat), chunk("data", fourSamples), chunk("LIST", {'a'}, -1, false)}), 4},
        {"the fmt chunk's extension", riff({chunk("fmt ", format(1, 1, 22050, 2, 16, 18)), chunk("data", fourSamples)}),
         4},
        {"a streamed RIFF size", riff({chunk("fmt ", monoFormat), chunk("data", fourSamples)}, 0xFFFFFFFF), 4},
        {"bytes after the RIFF size", cat(goodMono, {'t', 'a', 'i', 'l'}), 4},
        {"no samples", riff({chunk("fmt ", monoFormat), chunk("data", {})}), 0},
        {"stereo", riff({chunk("fmt ", format(1, 2, 48000, 4, 16)), chunk("data", fourSamples)}), 4},
    };
    for (const auto& c : cases) {
        Sound sound;
        std::string problem;
        EXPECT_TRUE(WavFile::decode(c.bytes.data(), c.bytes.size(), sound, problem)) << c.what << ": " << problem;
        EXPECT_EQ(sound.samples.size(), c.samples) << c.what;
    }
    Sound sound;
    std::string problem;
    ASSERT_TRUE(WavFile::decode(goodMono.data(), goodMono.size(), sound, problem));
    EXPECT_EQ(sound.samples, (std::vector<int16_t>{1, 32767, -32768, -1}));
}

TEST(WavFile, SoundsThatNoFileCanHoldAreRefused)
{
    // Each sound breaks one rule: three samples in three channels make a whole frame, so that case
    // can fail only on its channel count. With 0 channels the count has to be judged before any
    // division by it.
    const struct {
        Sound sound;
        const char* problem;
    } cases[] = {
        {soundOf(22050, 0, {}), "it has 0 channels, not 1 or 2"},
        {soundOf(22050, 3, {1, 2, 3}), "it has 3 channels, not 1 or 2"},
        {soundOf(0, 1, {1}), "its sample rate of 0 Hz lies outside 1 to 192000"},
        {soundOf(-5, 1, {1}), "its sample rate of -5 Hz lies outside 1 to 192000"},
        {soundOf(22050, 2, {1, 2, 3}), "its 3 samples are not a whole number of frames"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WavFile::soundProblem(c.sound), c.problem);
}

namespace {

// One damaged file and the phrase that must refuse it. The name also becomes part of the test's
// name, through `caseName`.
struct DamagedFile {
    std::string name;
    Bytes bytes;
    std::string problem; // the whole phrase after the file's name
    // A file of this many empty chunks instead of `bytes`, made by the test that reads it: every process of the suite
    // registers the cases, and most never run this one.
    size_t emptyChunkCount = 0;
};

// GoogleTest finds this by the argument's namespace when it prints a parameter. Without it, a
// failure would show a dump of the object's raw bytes.
void PrintTo(const DamagedFile& c, std::ostream* out)
{
    *out << c.name;
}

// Some files break several rules, and the phrase then fixes which is reported first. The float
// file also has 32-bit samples but must be refused for its format; the 8-bit file also has 1-byte
// frames but must be refused for its sample width.
std::vector<DamagedFile> damagedFiles()
{
    // A chunk whose name is no text and whose size is nearly 4 GiB.
    const Bytes wideNames =
        riff({chunk("fmt ", monoFormat), chunk("data", fourSamples), {0x00, 0xFF, '\'', 'x', 0xF0, 0xFF, 0xFF, 0xFF}});
    // "Remain" counts from the end of the chunk's header to the end of the file or of the RIFF
    // size, whichever is nearer. The data header ends at 36 + 8 = 44, leaving 52 - 44 = 8 bytes. A
    // RIFF size of 4 + 24 + 8 + 4 = 40 ends at byte 48 and leaves 4. A fmt header ends at 20 and
    // leaves 32. The binary name's size bytes F0 FF FF FF are 4294967280, and its unprintable
    // bytes and quote are expected as hex escapes.
    return {
        {"empty", {}, "is not a RIFF/WAVE file"},
        {"RIFF alone", {'R', 'I', 'F', 'F'}, "is not a RIFF/WAVE file"},
        {"big-endian RIFX", cat({'R', 'I', 'F', 'X'}, Bytes(goodMono.begin() + 4, goodMono.end())),
         "is not a RIFF/WAVE file"},
        {"AVI form", cat(Bytes(goodMono.begin(), goodMono.begin() + 8), {'A', 'V', 'I', ' '}),
         "is not a RIFF/WAVE file"},
        {"header only", riff({}), "has no fmt chunk"},
        {"no data chunk", riff({chunk("fmt ", monoFormat)}), "has no data chunk"},
        {"no fmt chunk", riff({chunk("data", fourSamples)}), "has no fmt chunk"},
        {"data claiming 4 GiB", riff({chunk("fmt ", monoFormat), chunk("data", fourSamples, 0xFFFFFFFF)}),
         "has a 'data' chunk at byte 36 that claims 4294967295 bytes where 8 remain"},
        {"data one byte past the end", riff({chunk("fmt ", monoFormat), chunk("data", fourSamples, 9)}),
         "has a 'data' chunk at byte 36 that claims 9 bytes where 8 remain"},
        {"fmt claiming 4 GiB", riff({chunk("fmt ", monoFormat, 0xFFFFFFFF), chunk("data", fourSamples)}),
         "has a 'fmt ' chunk at byte 12 that claims 4294967295 bytes where 32 remain"},
        {"cut inside a chunk's header", riff({chunk("fmt ", monoFormat), chunk("data", fourSamples), {'L', 'I', 'S'}}),
         "ends inside the header of the chunk at byte 52"},
        {"RIFF size cutting the data",
         riff({chunk("fmt ", monoFormat), chunk("data", fourSamples)}, 4 + 24 + 8 + 4),
         "has a 'data' chunk at byte 36 that claims 8 bytes where 4 remain"},
        {"a chunk named in binary", wideNames,
         "has a '\\x00\\xff\\x27x' chunk at byte 52 that claims 4294967280 bytes where 0 remain"},
        {"odd data size", riff({chunk("fmt ", monoFormat), chunk("data", {1, 2, 3})}),
         "has a data chunk of 3 bytes, not a whole number of 2-byte frames"},
        {"stereo data of one and a half frames",
         riff({chunk("fmt ", format(1, 2, 22050, 4, 16)), chunk("data", {1, 2, 3, 4, 5, 6})}),
         "has a data chunk of 6 bytes, not a whole number of 4-byte frames"},
        {"zero channels", riff({chunk("fmt ", format(1, 0, 22050, 0, 16)), chunk("data", fourSamples)}),
         "has 0 channels, not 1 or 2"},
        {"six channels", riff({chunk("fmt ", format(1, 6, 22050, 12, 16)), chunk("data", Bytes(12, 0))}),
         "has 6 channels, not 1 or 2"},
        {"float samples", riff({chunk("fmt ", format(3, 1, 22050, 4, 32)), chunk("data", fourSamples)}),
         "is in format 3, not PCM (format 1)"},
        {"extensible format", riff({chunk("fmt ", format(0xFFFE, 1, 22050, 2, 16, 40)), chunk("data", fourSamples)}),
         "is in format 65534, not PCM (format 1)"},
        {"8-bit samples", riff({chunk("fmt ", format(1, 1, 22050, 1, 8)), chunk("data", fourSamples)}),
         "has 8-bit samples, not 16-bit"},
        {"24-bit samples", riff({chunk("fmt ", format(1, 1, 22050, 3, 24)), chunk("data", Bytes(6, 0))}),
         "has 24-bit samples, not 16-bit"},
        {"rate 0", riff({chunk("fmt ", format(1, 1, 0, 2, 16)), chunk("data", fourSamples)}),
         "has a sample rate of 0 Hz, outside 1 to 192000"},
        {"rate 4 GHz", riff({chunk("fmt ", format(1, 1, 0xFFFFFFFF, 2, 16)), chunk("data", fourSamples)}),
         "has a sample rate of 4294967295 Hz, outside 1 to 192000"},
        {"frames of 3 bytes", riff({chunk("fmt ", format(1, 1, 22050, 3, 16)), chunk("data", fourSamples)}),
         "has frames of 3 bytes, not the 2 of 1 channel(s) of 16 bits"},
        {"fmt of 14 bytes", riff({chunk("fmt ", format(1, 1, 22050, 2, 16, 14)), chunk("data", fourSamples)}),
         "has a fmt chunk of 14 bytes, fewer than the 16 of PCM"},
        {"two fmt chunks", riff({chunk("fmt ", monoFormat), chunk("fmt ", monoFormat), chunk("data", fourSamples)}),
         "has a second 'fmt ' chunk at byte 36"},
        {"two data chunks", riff({chunk("fmt ", monoFormat), chunk("data", fourSamples), chunk("data", fourSamples)}),
         "has a second 'data' chunk at byte 52"},
        {"a million empty chunks", {}, "has no fmt chunk", 1000000},
    };
}

class DamagedWavFile : public ::testing::TestWithParam<DamagedFile> {
};

// What a hostile path holds, made in the scratch directory before the read.
struct HostilePath {
    std::string name;
    std::string path; // relative to the scratch directory unless absolute
    // Runs in the test itself, before the child starts, and gets the final path, not the relative
    // one above.
    std::function<void(const std::string& path)> prepare;
    std::string problem;
};

void PrintTo(const HostilePath& c, std::ostream* out)
{
    *out << c.name;
}

class HostileSoundPath : public ::testing::TestWithParam<HostilePath> {
};

// An empty path stays empty, so the empty name reaches the code under test as it is and does not
// turn into the scratch directory. Device paths such as /dev/zero pass unchanged too.
std::string absolute(const std::string& directory, const std::string& path)
{
    return path.empty() || path[0] == '/' ? path : directory + "/" + path;
}

// The child ended by itself, in time and within its memory, refusing with this line.
void expectRefused(const ChildOutcome& outcome, const std::string& line)
{
    // None of these checks stops the test, so one failure shows the limits, the signal, the status
    // and the line together.
    EXPECT_FALSE(outcome.timedOut);
    EXPECT_FALSE(outcome.overMemory);
    EXPECT_EQ(outcome.signal, 0) << "the child crashed";
    // The callbacks return 1 for a refusal and 0 for success, so a 0 here means that the hostile
    // input was accepted.
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_EQ(outcome.line, line);
}

// A load that hangs or eats memory is stopped with the child and cannot take the suite down. The
// sound itself is dropped; the caller gets the exit status and the problem that `load` wrote into
// `line`.
ChildOutcome loadInChild(const std::string& path)
{
    return runBounded([&path](std::string& line) {
        Sound sound;
        const bool loaded = WavFile::load(path, sound, line);
        return loaded ? 0 : 1;
    });
}

} // namespace

TEST_P(DamagedWavFile, IsRefusedWithItsLine)
{
    const DamagedFile& c = GetParam();
    // The large file is built here, for the one case that asks for it by count; the others use
    // their stored bytes.
    const Bytes damaged = c.emptyChunkCount > 0 ? emptyChunks(c.emptyChunkCount) : c.bytes;
    ScratchDirectory scratch;
    const std::string path = scratch.path + "/damaged.wav";
    const std::string bytes(damaged.begin(), damaged.end());
    writeAll(path, bytes);
    // `load` must put the path and one space before the phrase, while `decode` below, which knows
    // no path, must give the phrase alone.
    expectRefused(loadInChild(path), path + " " + c.problem);
    EXPECT_EQ(readAll(path), bytes) << "the file was changed";
    EXPECT_EQ(decodeProblem(damaged), c.problem);
}

INSTANTIATE_TEST_SUITE_P(EveryFault, DamagedWavFile, ::testing::ValuesIn(damagedFiles()),
                         [](const ::testing::TestParamInfo<DamagedFile>& test) { return caseName(test.param.name); });

namespace {

std::vector<HostilePath> hostilePaths()
{
    const auto nothing = [](const std::string&) {};
    // The endings after "cannot be opened:" are the system's own texts for the error. Opening a
    // FIFO to read normally waits for a writer, so that case would time out unless the kind of
    // file is found without such a wait.
    return {
        {"missing", "none.wav", nothing, "cannot be opened: No such file or directory"},
        {"inside a file", "a_file/sound.wav", [](const std::string& path) {
             // The parent is made as a regular file, so looking up a name below it fails with "Not
             // a directory".
             writeAll(std::filesystem::path(path).parent_path(), "kept");
         },
         "cannot be opened: Not a directory"},
        {"directory", "folder.wav", [](const std::string& path) { std::filesystem::create_directory(path); },
         "is a directory, not a sound file"},
        {"FIFO without a writer", "pipe.wav", [](const std::string& path) { mkfifo(path.c_str(), 0600); },
         "is a FIFO, not a sound file"},
        {"endless device", "/dev/zero", nothing, "is a device, not a sound file"},
        {"link to an endless device", "zero.wav",
         [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "is a device, not a sound file"},
        {"3 GB sparse file", "big.wav",
         [](const std::string& path) {
             // The file must exist before `truncate` can stretch it. The shift is done in `off_t`
             // because 3 << 30 = 3221225472 does not fit a 32-bit int; the stretched part is a
             // hole that takes up no disk blocks on file systems that support them.
             writeAll(path, "");
             ASSERT_EQ(truncate(path.c_str(), off_t{3} << 30), 0);
         },
         "is 3221225472 bytes, more than the 67108864 a sound file may have"},
        {"empty name", "", nothing, "cannot be opened: No such file or directory"},
    };
}

} // namespace

TEST_P(HostileSoundPath, IsRefusedWithItsLine)
{
    const HostilePath& c = GetParam();
    ScratchDirectory scratch;
    const std::string path = absolute(scratch.path, c.path);
    c.prepare(path);
    // For the empty name the expected line begins with the space, since the path before it is
    // empty.
    expectRefused(loadInChild(path), path + " " + c.problem);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, HostileSoundPath, ::testing::ValuesIn(hostilePaths()),
                         [](const ::testing::TestParamInfo<HostilePath>& test) { return caseName(test.param.name); });

namespace {

struct HostileOutput {
    std::string name;
    std::string path;
    std::function<void(const std::string& path)> prepare;
    Sound sound;
    long fileBytes; // the file-size limit of the writing child, 0 for none
    // The whole line, with `$` where the path belongs, because the scratch directory's name is not
    // known until the test runs.
    std::string problem;
    // An empty string leaves the content unchecked, as for a directory or a FIFO, where reading
    // would fail or wait.
    std::string kept; // what must be at the path afterwards; "-" for nothing at all
};

void PrintTo(const HostileOutput& c, std::ostream* out)
{
    *out << c.name;
}

class HostileSoundOutput : public ::testing::TestWithParam<HostileOutput> {
};

std::vector<HostileOutput> hostileOutputs()
{
    // Saved, this is 44 + 2 * 4000 = 8044 bytes, far over the 1000-byte limit of the full disk
    // case, so the write has to fail partway.
    const Sound tone = soundOf(22050, 1, std::vector<int16_t>(4000, 1000));
    const auto nothing = [](const std::string&) {};
    const auto oldFile = [](const std::string& path) { writeAll(path, "old sound"); };
    // The full disk is imitated by a file-size limit. Since `expectRefused` wants no signal, going
    // over it must reach `save` as the error "File too large" and not end the child through
    // SIGXFSZ.
    return {
        {"empty name", "", nothing, tone, 0, "cannot write a sound file without a name", "-"},
        {"directory", "folder", [](const std::string& path) { std::filesystem::create_directory(path); }, tone, 0,
         "cannot write $: it is a directory, not a sound file", ""},
        {"inside a file", "a_file/out.wav",
         [](const std::string& path) { writeAll(std::filesystem::path(path).parent_path(), "kept"); }, tone, 0,
         "cannot write $: Not a directory", "-"},
        {"missing folder", "no/such/out.wav", nothing, tone, 0, "cannot write $: No such file or directory", "-"},
        {"full device", "/dev/full", nothing, tone, 0, "cannot write $: it is a device, not a sound file", ""},
        {"FIFO", "pipe.wav", [](const std::string& path) { mkfifo(path.c_str(), 0600); }, tone, 0,
         "cannot write $: it is a FIFO, not a sound file", ""},
        {"full disk over an old file", "old.wav", oldFile, tone, 1000, "cannot write $: File too large", "old sound"},
        {"three channels over an old file", "old.wav", oldFile, soundOf(22050, 3, {1, 2, 3}), 0,
         "cannot write $: it has 3 channels, not 1 or 2", "old sound"},
    };
}

} // namespace

TEST_P(HostileSoundOutput, IsRefusedWithItsLineAndLosesNoFile)
{
    const HostileOutput& c = GetParam();
    ScratchDirectory scratch;
    const std::string path = absolute(scratch.path, c.path);
    // The old file is written here, outside the child, so the size limit set below does not apply
    // to it.
    c.prepare(path);
    ChildLimits limits;
    limits.fileBytes = c.fileBytes;
    const ChildOutcome outcome = runBounded(
        [&](std::string& line) { return WavFile::save(path, c.sound, line) ? 0 : 1; }, limits);
    std::string problem = c.problem;
    // The line for the empty name has no `$`, and `replace` at `npos` would throw.
    if (problem.find('$') != std::string::npos)
        problem.replace(problem.find('$'), 1, path);
    expectRefused(outcome, problem);
    if (c.kept == "-") {
        // `symlink_status` does not follow links, so even a dangling link left at the path would
        // count as something made.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path))) << "a file was made";
    } else if (!c.kept.empty()) {
        EXPECT_EQ(readAll(path), c.kept) << "the old file was lost";
    }
    // Checked after every refusal, whether it comes before any writing, as with three channels, or
    // in the middle of it, as with the full disk.
    EXPECT_FALSE(std::filesystem::exists(path + ".partial")) << "the partial file was left";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, HostileSoundOutput, ::testing::ValuesIn(hostileOutputs()),
                         [](const ::testing::TestParamInfo<HostileOutput>& test) { return caseName(test.param.name); });
