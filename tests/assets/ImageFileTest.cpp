// Image files read whole, and damaged PNGs refused with a reason before the image library can loop on them.
#include "assets/ImageFile.h"
#include "support/PngBytes.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Checks PNG bytes, sound and damaged, at two levels: pngStructureProblem on the bytes in memory,
// and loadImage on a scratch file holding them. damagedFiles supplies the same cases to both
// levels, so a new kind of damage needs one more row there. Because a load might never return, it
// is tried first in a forked child under a time limit. The parent then repeats it to read SDL's
// error text, which stays behind in the child's memory.
struct DamageCase {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* problem; // a part of the reason given
};

// In greyAlphaChunks, chunk 0 is IHDR, 1 is gAMA, 2 is IDAT and the last is IEND; the edits below
// rely on that order. Setting storedLength changes the length a chunk claims and leaves its data
// alone.
std::vector<DamageCase> damagedFiles()
{
    const std::vector<uint8_t> whole = encodePng(greyAlphaChunks(32));
    // After the IDAT data come its 4-byte CRC and the 12 bytes of IEND, 16 in total. A length 13
    // too long, plus the CRC, asks for 17.
    std::vector<PngChunk> longData = greyAlphaChunks(32);
    // The IEND chunk's 12 bytes follow, so this reaches one byte past the end.
    longData[2].storedLength = static_cast<uint32_t>(longData[2].data.size() + 13);
    // 0xFFFFFFF0 is 4294967280. Added in 32 bits to this chunk's offset of 33 it would wrap round
    // to 17 and seem to fit.
    std::vector<PngChunk> hugeLength = greyAlphaChunks(32);
    hugeLength[1].storedLength = 0xFFFFFFF0u;
    std::vector<PngChunk> noEnd = greyAlphaChunks(32);
    noEnd.pop_back();
    std::vector<PngChunk> gammaFirst = greyAlphaChunks(32);
    std::swap(gammaFirst[0], gammaFirst[1]);
    // Cutting 20 bytes takes IEND's 12, the IDAT's CRC of 4 and 4 bytes of its data. Keeping 8 +
    // 25 + 5 leaves the signature, the IHDR chunk and 5 of the 8 bytes that hold the next chunk's
    // length and type.
    return {
        {"gAMA claiming 1127 bytes", pngWithOverlongGamma(), "gAMA chunk at byte 33 claims 1127 bytes"},
        {"IDAT reaching one byte past the end", encodePng(longData), "IDAT chunk"},
        {"length beyond 2^31", encodePng(hugeLength), "claims 4294967280 bytes"},
        {"cut inside IDAT", std::vector<uint8_t>(whole.begin(), whole.end() - 20), "IDAT chunk"},
        {"cut inside a chunk's frame", std::vector<uint8_t>(whole.begin(), whole.begin() + 8 + 25 + 5),
         "ends inside the chunk at byte 33"},
        {"no IEND", encodePng(noEnd), "no IEND"},
        {"signature only", std::vector<uint8_t>(whole.begin(), whole.begin() + 8), "no IEND"},
        {"gAMA before IHDR", encodePng(gammaFirst), "first chunk is gAMA"},
    };
}

std::string writeScratch(const std::vector<uint8_t>& bytes)
{
    // mkstemp writes the name it chose over the X's, so this must be a writable array.
    char path[] = "/tmp/image_file_XXXXXX";
    const int descriptor = mkstemp(path);
    if (descriptor < 0)
        return "";
    const bool written = write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(descriptor);
    return written ? path : "";
}

enum class Outcome { Loaded, Refused, Hung };

// Loads in a child process, so that a library that never returns is found out and ended.
Outcome loadWithin(const std::string& path, double seconds)
{
    const pid_t child = fork();
    if (child == 0) {
        SDL_Surface* surface = loadImage(path.c_str());
        // _exit skips the exit handlers and stream flushing that the child inherited from the test
        // process.
        _exit(surface != nullptr && surface->w == 32 && surface->h == 32 ? 0 : 1);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs, which lets the loop look at the
    // deadline every 20 ms.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // This wait blocks until the killed child is collected, so no zombie is left.
            waitpid(child, &status, 0);
            return Outcome::Hung;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Outcome::Loaded : Outcome::Refused;
}

} // namespace

TEST(PngStructure, SoundFilesAndOtherFormatsPass)
{
    const std::vector<uint8_t> whole = encodePng(greyAlphaChunks(32));
    EXPECT_EQ(pngStructureProblem(whole.data(), whole.size()), "");
    std::vector<uint8_t> trailing = whole;
    trailing.insert(trailing.end(), {1, 2, 3});
    EXPECT_EQ(pngStructureProblem(trailing.data(), trailing.size()), "") << "bytes after IEND are ignored";
    // Bytes without a PNG signature are not judged here: an empty answer means no PNG fault was
    // found, not that the image can be decoded.
    const std::string other = "BM this is left to the library";
    EXPECT_EQ(pngStructureProblem(reinterpret_cast<const uint8_t*>(other.data()), other.size()), "");
    EXPECT_EQ(pngStructureProblem(nullptr, 0), "");
}

TEST(PngStructure, DamagedFilesAreNamedForTheirFault)
{
    for (const DamageCase& c : damagedFiles()) {
        const std::string problem = pngStructureProblem(c.bytes.data(), c.bytes.size());
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
    }
}

// Each damaged file is refused at once, with the path and the reason as SDL's error text; none hangs.
TEST(ImageFile, DamagedPngsAreRefusedWithinTheirTimeLimit)
{
    const std::string sound = writeScratch(encodePng(greyAlphaChunks(32)));
    ASSERT_FALSE(sound.empty());
    EXPECT_EQ(loadWithin(sound, 20.0), Outcome::Loaded);
    unlink(sound.c_str());
    for (const DamageCase& c : damagedFiles()) {
        const std::string path = writeScratch(c.bytes);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(loadWithin(path, 20.0), Outcome::Refused) << c.what;
        EXPECT_EQ(loadImage(path.c_str()), nullptr) << c.what;
        const std::string error = SDL_GetError();
        // rfind from position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(error.rfind(path + ": damaged PNG: ", 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << c.what << ": " << error;
        unlink(path.c_str());
    }
}

TEST(ImageFile, MissingFileGivesSdlsOpenError)
{
    EXPECT_EQ(loadImage("/tmp/no/such/picture.png"), nullptr);
    EXPECT_EQ(std::string(SDL_GetError()), "Couldn't open /tmp/no/such/picture.png");
}
