// The mixer heard live: SDL_mixer's device pulls the mix of a Mixer, the same mix that a film writes to a file.
#pragma once

#include <string>

struct SDL_mutex;

namespace audio {

class Mixer;

class LivePlayback {
public:
    LivePlayback() = default;
    // Stops the device before anything it reads goes.
    ~LivePlayback();

    LivePlayback(const LivePlayback&) = delete;
    LivePlayback& operator=(const LivePlayback&) = delete;

    // Opens the audio device and starts pulling the mixer's output; false with why in problem when there is no
    // device to play on. The mixer must outlive the playback.
    bool open(Mixer& mixer, std::string& problem);

    // Held while the mixer is changed, since the device mixes on a thread of its own.
    void lock();
    void unlock();

private:
    static void pull(void* playback, unsigned char* stream, int bytes);
    void close();

    Mixer* mixer = nullptr;
    SDL_mutex* guard = nullptr;
    bool audioStarted = false;
    bool deviceOpen = false;
};

} // namespace audio
