// Reading and writing RIFF/WAVE files of 16-bit PCM, trusting no size the file declares.
#include "audio/WavFile.h"

#include "base/BoundedFile.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace audio {

namespace {

// Converts between a Sound and the bytes of a RIFF/WAVE file. load gets the bytes through
// BoundedFile and hands them to decode, which walks the chunks to find one fmt and one data,
// checks the format, and only then copies samples. save goes the other way: soundProblem must pass
// before encode, whose 16-bit and 32-bit fields rely on it, and the bytes reach the final name by
// a rename. Failures travel as phrases in problem, which load and save complete with the path.
const size_t headerBytes = 44;
const BoundedFile::Wording soundWording{"a sound file", "a sound file", "cannot be opened: "};
const uint16_t pcmFormat = 1;

// Builds the value from little-endian bytes whatever the host's own order or alignment: 0x22 0x56
// gives 0x5622, which is 22050.
uint16_t read16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

uint32_t read32(const uint8_t* at)
{
    // Each byte is widened before its shift; as a plain int, a top byte of 128 or more shifted by
    // 24 would not fit.
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

void put16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t value)
{
    put16(out, static_cast<uint16_t>(value));
    put16(out, static_cast<uint16_t>(value >> 16));
}

// Copies exactly four characters without the closing zero, so tag must have at least four.
void putTag(std::vector<uint8_t>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

// A chunk's four-character name as it can be printed: damaged names hold any byte.
std::string chunkName(const uint8_t* at)
{
    std::string name = "'";
    for (int i = 0; i < 4; ++i) {
        // The quote and the backslash are escaped as well, so the quoted name stays unambiguous; a
        // zero byte comes out as \x00.
        if (std::isprint(at[i]) != 0 && at[i] != '\'' && at[i] != '\\') {
            name += static_cast<char>(at[i]);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", at[i]);
            name += escaped;
        }
    }
    return name + "'";
}

// The phrase has no subject: save puts "it " before it.
std::string kindProblem(std::filesystem::file_type type)
{
    switch (type) {
    case std::filesystem::file_type::directory:
        return "is a directory, not a sound file";
    case std::filesystem::file_type::fifo:
        return "is a FIFO, not a sound file";
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
        return "is a device, not a sound file";
    default:
        return "is not a regular file";
    }
}

// size counts the contents without the 8 header bytes, so the contents start at offset + 8.
struct Chunk {
    uint64_t offset = 0; // of its header
    uint64_t size = 0;
    bool found = false;
};

std::string formatProblem(const uint8_t* format, uint64_t size)
{
    // Tested before any field is read, since the last one ends at byte 16. A longer chunk is
    // accepted and its extra bytes are ignored.
    if (size < 16)
        return "has a fmt chunk of " + std::to_string(size) + " bytes, fewer than the 16 of PCM";
    const uint16_t tag = read16(format);
    const uint16_t channels = read16(format + 2);
    const uint32_t rate = read32(format + 4);
    const uint16_t frameBytes = read16(format + 12);
    const uint16_t bits = read16(format + 14);
    if (tag != pcmFormat)
        return "is in format " + std::to_string(tag) + ", not PCM (format 1)";
    if (bits != 16)
        return "has " + std::to_string(bits) + "-bit samples, not 16-bit";
    if (channels != 1 && channels != 2)
        return "has " + std::to_string(channels) + " channels, not 1 or 2";
    if (rate == 0 || rate > static_cast<uint32_t>(WavFile::highestSampleRate))
        return "has a sample rate of " + std::to_string(rate) + " Hz, outside 1 to " +
               std::to_string(WavFile::highestSampleRate);
    // Decoding steps by channels * 2 bytes, so the declared frame size has to agree: 2 for mono, 4
    // for stereo.
    if (frameBytes != channels * 2)
        return "has frames of " + std::to_string(frameBytes) + " bytes, not the " + std::to_string(channels * 2) +
               " of " + std::to_string(channels) + " channel(s) of 16 bits";
    return "";
}

} // namespace

bool WavFile::decode(const uint8_t* bytes, size_t size, Sound& sound, std::string& problem)
{
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        problem = "is not a RIFF/WAVE file";
        return false;
    }
    // Writers that stream leave the RIFF size wrong, so it only ever shortens the walk, never lengthens it.
    const uint64_t declaredEnd = uint64_t{8} + read32(bytes + 4);
    // The declared size counts from byte 8, so 36 ends the walk at byte 44. A size of 0 would end
    // at 8, inside the 12-byte header, and the real size is used instead. The 64-bit sum cannot
    // wrap.
    const uint64_t end = declaredEnd >= 12 && declaredEnd < size ? declaredEnd : size;
    Chunk format;
    Chunk data;
    uint64_t at = 12;
    while (at < end) {
        if (end - at < 8) {
            problem = "ends inside the header of the chunk at byte " + std::to_string(at);
            return false;
        }
        const uint64_t chunkSize = read32(bytes + at + 4);
        // The test above leaves at least 8 bytes, so the subtraction cannot go below zero. It also
        // proves that a chunk's contents lie within the bytes, which the reads after the walk
        // depend on.
        if (chunkSize > end - at - 8) {
            problem = "has a " + chunkName(bytes + at) + " chunk at byte " + std::to_string(at) + " that claims " +
                      std::to_string(chunkSize) + " bytes where " + std::to_string(end - at - 8) + " remain";
            return false;
        }
        Chunk* known = std::memcmp(bytes + at, "fmt ", 4) == 0 ? &format
                       : std::memcmp(bytes + at, "data", 4) == 0 ? &data
                                                                  : nullptr;
        if (known != nullptr) {
            if (known->found) {
                problem = "has a second " + chunkName(bytes + at) + " chunk at byte " + std::to_string(at);
                return false;
            }
            *known = {at, chunkSize, true};
        }
        // An odd-sized chunk is followed by a pad byte, which the last chunk of a file may lack.
        at += 8 + chunkSize + (chunkSize & 1);
    }
    if (!format.found) {
        problem = "has no fmt chunk";
        return false;
    }
    if (!data.found) {
        problem = "has no data chunk";
        return false;
    }
    problem = formatProblem(bytes + format.offset + 8, format.size);
    if (!problem.empty())
        return false;
    const uint16_t channels = read16(bytes + format.offset + 10);
    // formatProblem has already limited channels to 1 or 2, so this never divides by zero. An
    // empty data chunk passes and gives a sound of no frames.
    if (data.size % (channels * 2u) != 0) {
        problem = "has a data chunk of " + std::to_string(data.size) + " bytes, not a whole number of " +
                  std::to_string(channels * 2) + "-byte frames";
        return false;
    }
    const uint8_t* sampleBytes = bytes + data.offset + 8;
    // The caller's sound is first touched here, so a refused file leaves it as it was.
    sound.sampleRate = static_cast<int>(read32(bytes + format.offset + 12));
    sound.channels = channels;
    sound.samples.resize(data.size / 2);
    for (size_t i = 0; i < sound.samples.size(); ++i)
        sound.samples[i] = static_cast<int16_t>(read16(sampleBytes + 2 * i));
    return true;
}

bool WavFile::load(const std::string& path, Sound& sound, std::string& problem)
{
    std::vector<uint8_t> bytes;
    // decode runs only when the read succeeded, so problem holds the first failure's phrase, still
    // without the path.
    if (!BoundedFile::read(path.c_str(), largestFileBytes, soundWording, bytes, problem) || !decode(bytes.data(), bytes.size(), sound, problem)) {
        problem = path + " " + problem;
        return false;
    }
    return true;
}

std::string WavFile::soundProblem(const Sound& sound)
{
    // Checked first because the whole-frame test below divides by the channel count.
    if (sound.channels != 1 && sound.channels != 2)
        return "it has " + std::to_string(sound.channels) + " channels, not 1 or 2";
    if (sound.sampleRate <= 0 || sound.sampleRate > highestSampleRate)
        return "its sample rate of " + std::to_string(sound.sampleRate) + " Hz lies outside 1 to " +
               std::to_string(highestSampleRate);
    if (sound.samples.size() % static_cast<size_t>(sound.channels) != 0)
        return "its " + std::to_string(sound.samples.size()) + " samples are not a whole number of frames";
    // The RIFF size counts the header after its own field and the data, in 32 bits.
    if (sound.samples.size() * 2 > uint64_t{0xFFFFFFFF} - (headerBytes - 8))
        return "its " + std::to_string(sound.samples.size()) + " samples are too many for a RIFF file";
    return "";
}

std::vector<uint8_t> WavFile::encode(const Sound& sound)
{
    // Fits 32 bits only because soundProblem bounds the sample count.
    const uint32_t dataBytes = static_cast<uint32_t>(sound.samples.size() * 2);
    const uint16_t frameBytes = static_cast<uint16_t>(sound.channels * 2);
    std::vector<uint8_t> out;
    // 44 bytes precede the samples: 12 for the RIFF header, 8 + 16 for the fmt chunk and 8 for the
    // data chunk's header.
    out.reserve(headerBytes + dataBytes);
    putTag(out, "RIFF");
    put32(out, static_cast<uint32_t>(headerBytes - 8) + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, pcmFormat);
    put16(out, static_cast<uint16_t>(sound.channels));
    put32(out, static_cast<uint32_t>(sound.sampleRate));
    // Bytes per second: 22050 Hz in stereo gives 22050 * 4 = 88200.
    put32(out, static_cast<uint32_t>(sound.sampleRate) * frameBytes);
    put16(out, frameBytes);
    // Bits per sample, unlike the 16 above, which is the fmt chunk's length in bytes.
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (int16_t sample : sound.samples)
        put16(out, static_cast<uint16_t>(sample));
    return out;
}

bool WavFile::save(const std::string& path, const Sound& sound, std::string& problem)
{
    const std::string cannot = "cannot write " + path + ": ";
    if (path.empty()) {
        problem = "cannot write a sound file without a name";
        return false;
    }
    const std::string soundFault = soundProblem(sound);
    if (!soundFault.empty()) {
        problem = cannot + soundFault;
        return false;
    }
    std::error_code error;
    // Passing error keeps status from throwing. A path that is missing or cannot be examined
    // counts as not existing, and the write goes on to fopen.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // Renaming onto a device or a FIFO would replace the node itself, not write to it.
    if (std::filesystem::exists(status) && status.type() != std::filesystem::file_type::regular) {
        problem = cannot + "it " + kindProblem(status.type());
        return false;
    }
    // Staying in the same directory lets the rename replace the target in one step. A file already
    // at this name is overwritten.
    const std::string partial = path + ".partial";
    FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr) {
        problem = cannot + std::strerror(errno);
        return false;
    }
    const std::vector<uint8_t> bytes = encode(sound);
    // Cleared so that a nonzero value after the write comes from the write.
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    // Kept before fclose, which may change errno.
    const int writeError = errno;
    // Closed even after a failed write, and a failure to close counts as a failed write.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        problem = cannot + std::strerror(writeError != 0 ? writeError : errno);
        std::remove(partial.c_str());
        return false;
    }
    // Until this succeeds the old file is untouched; if it fails, only the partial file is
    // removed.
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        problem = cannot + std::strerror(errno);
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

} // namespace audio
