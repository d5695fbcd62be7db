// The sound file format: RIFF/WAVE holding 16-bit PCM, mono or stereo, read defensively and written whole.
#pragma once

#include "audio/Sound.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace audio {

class WavFile {
public:
    // A sound file larger than this is refused before a byte of it is read.
    static constexpr uint64_t largestFileBytes = uint64_t{64} << 20;
    static constexpr int highestSampleRate = 192000;

    // Reads the bytes of a whole file into sound; false, with a phrase that follows the file's name in problem
    // ("has no data chunk"), when they are not a sound we play. Takes no more memory than the bytes given.
    static bool decode(const uint8_t* bytes, size_t size, Sound& sound, std::string& problem);
    // Reads the regular file at path; false, with a line that names the path in problem, when it cannot.
    // Directories, FIFOs, devices and files past largestFileBytes are refused without reading them.
    static bool load(const std::string& path, Sound& sound, std::string& problem);

    // Why the sound cannot be written as such a file, or "" when it can.
    static std::string soundProblem(const Sound& sound);
    // The file's bytes; the sound must have no soundProblem.
    static std::vector<uint8_t> encode(const Sound& sound);
    // Writes the file beside path and renames it into place, so that a failed write leaves what was there; false,
    // with a line that names the path in problem, when it cannot.
    static bool save(const std::string& path, const Sound& sound, std::string& problem);
};

} // namespace audio
