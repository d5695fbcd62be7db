// Live playback through SDL_mixer, its music hook fed by our mixer.
#include "audio/LivePlayback.h"

#include "audio/Mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace audio {

namespace {

// A short device buffer keeps a footstep within a frame or two of its step.
constexpr int deviceFrames = 512;

// The sound libraries under SDL write their own complaints while a device is sought; the program's one line says why.
class QuietStandardError {
public:
    QuietStandardError()
    {
        fflush(stderr);
        saved = dup(STDERR_FILENO);
        const int nowhere = ::open("/dev/null", O_WRONLY);
        if (saved >= 0 && nowhere >= 0)
            dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0)
            ::close(nowhere);
    }
    ~QuietStandardError()
    {
        fflush(stderr);
        if (saved >= 0) {
            dup2(saved, STDERR_FILENO);
            ::close(saved);
        }
    }

    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved = -1;
};

} // namespace

LivePlayback::~LivePlayback()
{
    close();
}

bool LivePlayback::open(Mixer& source, std::string& problem)
{
    close();
    mixer = &source;
    {
        const QuietStandardError quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            problem = std::string("no audio: ") + SDL_GetError();
            return false;
        }
        audioStarted = true;
        // No change to rate, format or channels is allowed: SDL converts, so the device plays exactly our mix.
        deviceOpen = Mix_OpenAudioDevice(Mixer::sampleRate, AUDIO_S16SYS, 2, deviceFrames, nullptr, 0) == 0;
    }
    if (!deviceOpen) {
        problem = std::string("no audio device: ") + Mix_GetError();
        close();
        return false;
    }
    // The dummy driver takes the mix and plays it nowhere.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver && strcmp(driver, "dummy") == 0) {
        problem = "the audio driver is SDL's dummy, which plays nowhere";
        close();
        return false;
    }
    guard = SDL_CreateMutex();
    if (!guard) {
        problem = std::string("no audio: ") + SDL_GetError();
        close();
        return false;
    }
    Mix_HookMusic(pull, this);
    return true;
}

void LivePlayback::close()
{
    if (deviceOpen) {
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
        deviceOpen = false;
    }
    if (guard) {
        SDL_DestroyMutex(guard);
        guard = nullptr;
    }
    if (audioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioStarted = false;
    }
}

void LivePlayback::lock()
{
    if (guard)
        SDL_LockMutex(guard);
}

void LivePlayback::unlock()
{
    if (guard)
        SDL_UnlockMutex(guard);
}

void LivePlayback::pull(void* playback, unsigned char* stream, int bytes)
{
    auto& self = *static_cast<LivePlayback*>(playback);
    self.lock();
    self.mixer->mix(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / (2 * sizeof(int16_t)));
    self.unlock();
}

} // namespace audio
