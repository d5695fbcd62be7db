// Feeds arbitrary bytes to the sound file reader, and checks what a successful read promises.
#include "audio/WavFile.h"

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    audio::Sound sound;
    std::string problem;
    if (!audio::WavFile::decode(data, size, sound, problem)) {
        require(!problem.empty());
        return 0;
    }
    // A sound read is one the writer can write, no larger than the bytes it came from, and it reads back the same.
    require(audio::WavFile::soundProblem(sound).empty());
    require(sound.samples.size() * 2 <= size);
    const std::vector<uint8_t> written = audio::WavFile::encode(sound);
    audio::Sound again;
    require(audio::WavFile::decode(written.data(), written.size(), again, problem));
    require(again.sampleRate == sound.sampleRate && again.channels == sound.channels && again.samples == sound.samples);
    return 0;
}
