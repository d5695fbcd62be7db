// dungeon-soak: the demo scene under random frame times and random key releases, checked for errors, populations
// and memory growth. Seeded, so a failing run can be repeated.
#include "ProgressReporter.h"
#include "SceneRun.h"

#include "cli/CommandLine.h"
#include "game/KeyBindings.h"
#include "game/WalkCheck.h"
#include "level/ContainedLevel.h"
#include "level/LevelFile.h"

#include "particles/GlitterEffect.h"
#include "particles/ParticleEmitter.h"
#include "particles/TorchFlames.h"

#include <GL/glew.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <malloc.h>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

using game::KeyBindings;

struct SoakOptions {
    long frames = 100000;
    unsigned seed = 1;
    long warmup = 0; // frames before memory is measured; 0: a tenth of the run, at least 300
    double keyChance = 0.05;
    std::string levelPath;
    bool mute = false;
};

// The order in which the soak draws the actions, kept so that a seed repeats the walk it always gave.
constexpr level::Command drawnActions[KeyBindings::actionCount] = {
    level::Command::Quit,      level::Command::Forward, level::Command::Back,    level::Command::TurnLeft,
    level::Command::TurnRight, level::Command::Left,    level::Command::Right,   level::Command::Dismiss,
    level::Command::Cast,      level::Command::EndLight};

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// What the program holds through malloc, in every arena, mapped blocks included.
long heapKiB()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

// Every population stays within its limit, and the torches keep the flames the level gave them.
std::string populationProblem(DemoScene& scene, size_t torchFlames)
{
    std::ostringstream problem;
    // A level without a fireball has no emitters.
    if (scene.hasFireball()) {
        for (const ParticleEmitter* emitter : {&scene.getFlameEmitter(), &scene.getSmokeEmitter()}) {
            const auto limit = std::max(emitter->maxParticles, emitter->batchSize);
            if (static_cast<long>(emitter->particles.size()) > limit)
                problem << "an emitter holds " << emitter->particles.size() << " particles, above " << limit << "; ";
        }
    }
    if (scene.getGlitter().particles.size() > GlitterEffect::particleCap)
        problem << "the glitter holds " << scene.getGlitter().particles.size() << " particles; ";
    if (scene.getTorchFlames().flames.size() != torchFlames)
        problem << "the torch has " << scene.getTorchFlames().flames.size() << " flames; ";
    return problem.str();
}

// The driver fills its caches while the first effects, texts and key actions are drawn.
long warmupOf(const SoakOptions& options)
{
    return options.warmup > 0 ? options.warmup : std::max(300L, options.frames / 10);
}

// Fills the options from the command line; an answer means the program ends with that status.
std::optional<int> parse(int argc, char** argv, SoakOptions& options)
{
    CommandLine line("dungeon-soak", "Runs the demo scene under random frame times and key releases, and checks GL "
                                     "errors, populations and memory. Run it in the run tree, on an X display.");
    CLI::App& app = line.options();
    app.add_option("--frames", options.frames, "frames to run")->capture_default_str()->check(CommandLine::atLeast(1));
    app.add_option("--seed", options.seed, "random seed of the frame times and keys")->capture_default_str();
    CommandLine::addLevelOption(app, options.levelPath, level::LevelFile::builtInPath);
    app.add_option("--warmup", options.warmup, "frames before memory is measured (0: a tenth of the run, at least 300)")
        ->check(CommandLine::atLeast(0));
    app.add_flag("--mute", options.mute, "mix no sound");
    if (const std::optional<int> answer = line.parse(argc, argv))
        return answer;
    if (options.frames <= warmupOf(options))
        return line.refuse("--frames " + std::to_string(options.frames) + " ends within the warm-up of " +
                           std::to_string(warmupOf(options)) + " frames, so memory would never be measured");
    return std::nullopt;
}

} // namespace

int soak(int argc, char** argv)
{
    SoakOptions options;
    if (const std::optional<int> answer = parse(argc, argv, options))
        return *answer;

    // llvmpipe's rasteriser threads each hold a varying share of the heap while they draw; on one thread the heap
    // holds only what the program keeps. The setting is read when the process starts, so the soak starts again.
    if (getenv("LP_NUM_THREADS") == nullptr) {
        setenv("LP_NUM_THREADS", "0", 1);
        execv("/proc/self/exe", argv);
        perror("dungeon-soak: cannot start again");
        return 1;
    }

    const long warmup = warmupOf(options);
    level::LevelDescription level;
    if (!level::ContainedLevel::load(options.levelPath, level, game::WalkCheck::warn))
        return 1;

    const size_t torchFlames = static_cast<size_t>(std::count_if(
        level.torches.begin(), level.torches.end(), [](const level::TorchEntry& torch) { return torch.hasFlame; }));
    SceneRun run(options.seed, true, &level, options.mute ? SceneSound::Output::Silent : SceneSound::Output::Offline);
    // Each frame's sound is mixed and dropped; a second of room keeps the mix from growing the heap.
    std::vector<int16_t> sound;
    sound.reserve(2 * SceneSound::sampleRate);
    double seconds = 0.0;
    // What the program prints while frames run goes to a file, so that every GL error report can be counted.
    fflush(stdout);
    const int realStdout = dup(1);
    char logPath[] = "/tmp/dungeon-soak-XXXXXX";
    const int log = mkstemp(logPath);
    dup2(log, 1);

    // The soak's own draws come from a generator of its own, so the scene's random sequence stays the scene's.
    std::mt19937 random(options.seed);
    std::uniform_real_distribution<float> frameTime(0.0f, 0.1f);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::uniform_int_distribution<int> key(0, static_cast<int>(KeyBindings::actionCount) - 1);
    // The keys as the scene has them bound, after its start-up script.
    const KeyBindings bindings = run.scene().boundKeys();

    long keyReleases = 0;
    long residentAtWarmup = 0;
    long heapAtWarmup = 0;
    std::string problem;
    long frame = 0;
    ProgressReporter progress("dungeon-soak", "frames", options.frames);
    for (; frame < options.frames && problem.empty(); ++frame) {
        // Early on every key is released once, so that every effect and text has been drawn before memory is measured.
        const long early = frame / 20;
        if (frame % 20 == 10 && early < static_cast<long>(KeyBindings::actionCount) && early * 20 < warmup) {
            run.releaseKey(bindings.key(drawnActions[early]));
            ++keyReleases;
        } else if (chance(random) < options.keyChance) {
            run.releaseKey(bindings.key(drawnActions[key(random)]));
            ++keyReleases;
        }
        const float dt = frameTime(random);
        run.frame(dt);
        seconds += dt;
        sound.clear();
        run.mixSound(seconds, sound);
        if (glGetError() != GL_NO_ERROR)
            problem = "a GL error after frame " + std::to_string(frame);
        const std::string population = populationProblem(run.scene(), torchFlames);
        if (!population.empty())
            problem = "frame " + std::to_string(frame) + ": " + population;
        if (frame + 1 == warmup) {
            residentAtWarmup = residentKiB();
            heapAtWarmup = heapKiB();
        }
        progress.advance(frame + 1);
    }
    progress.finish();
    const long residentAtEnd = residentKiB();
    const long heapAtEnd = heapKiB();

    fflush(stdout);
    dup2(realStdout, 1);
    std::ifstream logged(logPath);
    long errorReports = 0;
    for (std::string line; std::getline(logged, line);)
        if (line.find(" Error: ") != std::string::npos)
            ++errorReports;
    unlink(logPath);
    if (problem.empty() && errorReports > 0)
        problem = std::to_string(errorReports) + " GL error reports";
    // Resident memory also holds the driver's machine code for each new combination of GL state, which llvmpipe
    // compiles when a state first turns up and keeps in mappings of its own; what the program allocates is its heap.
    const long growth = heapAtWarmup > 0 ? heapAtEnd - heapAtWarmup : 0;
    if (problem.empty() && growth >= 1024)
        problem = "the heap grew by " + std::to_string(growth) + " KiB after the warm-up";

    printf("dungeon-soak: %ld frames, seed %u, %ld key releases; after warm-up and at the end: heap %ld and %ld KiB, "
           "resident %ld and %ld KiB\n",
           frame, options.seed, keyReleases, heapAtWarmup, heapAtEnd, residentAtWarmup, residentAtEnd);
    if (!problem.empty()) {
        printf("dungeon-soak: FAILED: %s\n", problem.c_str());
        return 1;
    }
    printf("dungeon-soak: passed\n");
    return 0;
}

int main(int argc, char** argv)
{
    return CommandLine::runGuarded("dungeon-soak", soak, argc, argv);
}
