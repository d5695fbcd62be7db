// The demo scene run by a tool with a fixed seed and caller-stepped frames.
#include "SceneRun.h"

#include "app/FrameStep.h"
#include "platform/Window.h"
#include "readback/FrameReadback.h"

#include <cmath>
#include <cstdlib>

namespace {

// A key event as SDL's event queue hands it out.
SDL_Event keyEvent(Uint32 type, SDL_Keycode key)
{
    SDL_Event event = {};
    event.type = type;
    event.key.type = type;
    // The state has to agree with the event type, so both come from the same argument.
    event.key.state = type == SDL_KEYUP ? SDL_RELEASED : SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return event;
}

} // namespace

SceneRun::SceneRun(unsigned seed, bool withRoute, const level::LevelDescription* played, SceneSound::Output sound)
    : level(played), soundOutput(sound)
{
    display = std::make_unique<Window>();
    display->createWindow();
    display->createContext();
    // Tools run as fast as they can; a display without vertical sync simply refuses.
    SDL_GL_SetSwapInterval(0);
    restartScene(seed, withRoute);
}

void SceneRun::restartScene(unsigned seed, bool withRoute)
{
    // The old scene is destroyed before seeding and before the new one is built, so two scenes
    // never share the window, and rand calls made during teardown cannot shift the new sequence.
    demo.reset();
    srand(seed);
    demo = std::make_unique<DemoScene>(display.get(), withRoute, level, soundOutput, seed);
    soundFrames = 0;
}

void SceneRun::endScene()
{
    // Until restartScene is called there is no scene, so frame, mixSound and the key calls must
    // not be used.
    demo.reset();
}

SceneRun::~SceneRun()
{
    demo.reset();
    display.reset();
}

void SceneRun::frame(float dt, bool capture)
{
    FrameStep step(FrameStep::WindowKeys::Dropped);
    // Without capture nothing is read back, and the picture keeps the last captured frame.
    step.observer = capture ? &grabber : nullptr;
    step.run(*demo, dt);
}

void SceneRun::FrameGrabber::passEnds(RenderPass pass)
{
    if (pass == RenderPass::Overlay)
        run.readBackBuffer();
}

void SceneRun::mixSound(double seconds, std::vector<int16_t>& track)
{
    // The time counts from the scene's start, not from the last call. Rounding the total keeps
    // small errors from adding up over many frames.
    const uint64_t until = static_cast<uint64_t>(std::llround(seconds * SceneSound::sampleRate));
    // Also guards the unsigned subtraction below, which would wrap if the time went back.
    if (until <= soundFrames)
        return;
    const size_t start = track.size();
    // Each sound frame takes two values: going from frame 1000 to 1500 appends 1000 of them. The
    // pointer is taken after the resize, which may move the data.
    track.resize(start + 2 * (until - soundFrames));
    demo->getSound().mix(track.data() + start, until - soundFrames);
    soundFrames = until;
}

void SceneRun::releaseKey(SDL_Keycode key)
{
    demo->handleKeyUp(keyEvent(SDL_KEYUP, key));
}

void SceneRun::pressKey(SDL_Keycode key)
{
    demo->handleKeyDown(keyEvent(SDL_KEYDOWN, key));
}

void SceneRun::loseFocus()
{
    demo->focusLost();
}

void SceneRun::readBackBuffer()
{
    picture = readback::backBuffer(display->width, display->height);
}
