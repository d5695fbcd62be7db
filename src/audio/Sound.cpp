// A sound's length in frames and seconds.
#include "audio/Sound.h"

namespace audio {

size_t Sound::frameCount() const
{
    return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
}

double Sound::seconds() const
{
    return sampleRate > 0 ? static_cast<double>(frameCount()) / sampleRate : 0.0;
}

} // namespace audio
