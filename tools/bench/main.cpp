// dungeon-bench: what a frame of the demo costs, pass by pass, against two floors (clear-and-swap, pass-through).
#include "FrameStatistics.h"
#include "GpuPassTimer.h"
#include "RunTreeCopy.h"
#include "SceneRun.h"

#include "app/Window.h"
#include "render/GameRenderer.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct BenchOptions {
    float dt = 1.0f / 60.0f;
    unsigned seed = 1;
    long frames = 0; // 0: the whole built-in route
    bool json = false;
    std::string passThroughDirectory = "bench/passthrough";
};

struct SceneMeasure {
    std::vector<double> frameMs;
    // The frames whose passes were timed one by one, without the overlap of passes.
    std::vector<double> timedFrameMs;
    std::vector<double> updateMs;
    std::vector<std::vector<double>> passMs;
    double firstFrameMs = 0;
};

const char* passNames[renderPassCount] = {"shadow faces", "lit", "billboards", "bright", "blurs", "composite",
                                          "overlay"};

// The whole route at the fixed step: its frames, their CPU update time and each pass's GPU time. Every second
// frame has its passes timed; the others are timed whole, as the demo draws them.
SceneMeasure measureScene(SceneRun& run, const BenchOptions& options, Clock::time_point processStart, long frames)
{
    SceneMeasure measure;
    GpuPassTimer timer;
    for (long n = 0; n < frames; ++n) {
        const bool passesTimed = n % 2 == 1;
        run.scene().setPassObserver(passesTimed ? &timer : nullptr);
        const Clock::time_point start = Clock::now();
        run.scene().update(options.dt);
        const double updated = millisecondsSince(start);
        run.scene().render();
        glFinish();
        const double whole = millisecondsSince(start);
        if (n == 0) {
            measure.firstFrameMs = millisecondsSince(processStart);
            continue;
        }
        measure.updateMs.push_back(updated);
        if (passesTimed) {
            timer.endFrame();
            measure.timedFrameMs.push_back(whole);
        } else {
            measure.frameMs.push_back(whole);
        }
    }
    run.scene().setPassObserver(nullptr);
    for (int pass = 0; pass < renderPassCount; ++pass)
        measure.passMs.push_back(timer.samples(static_cast<RenderPass>(pass)));
    return measure;
}

// The floor of the loop itself: a clear and a swap per frame.
std::vector<double> measureClearAndSwap(SceneRun& run, long frames)
{
    run.endScene();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    std::vector<double> frameMs;
    for (long n = 0; n < frames; ++n) {
        const Clock::time_point start = Clock::now();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(run.window().sdlWindow);
        glFinish();
        frameMs.push_back(millisecondsSince(start));
    }
    return frameMs;
}

// The same frames with every program replaced by a pass-through pair: the cost of the fixed passes alone.
std::vector<double> measurePassThrough(SceneRun& run, const BenchOptions& options, long frames)
{
    RunTreeCopy tree(".");
    for (const auto& entry : std::filesystem::directory_iterator(options.passThroughDirectory)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        tree.replace("assets/shader/" + entry.path().filename().string(), bytes);
    }
    char here[4096];
    if (getcwd(here, sizeof here) == nullptr || chdir(tree.directory().c_str()) != 0)
        return {};
    run.restartScene(options.seed);
    std::vector<double> frameMs;
    for (long n = 0; n < frames; ++n) {
        const Clock::time_point start = Clock::now();
        run.frame(options.dt);
        glFinish();
        if (n > 0)
            frameMs.push_back(millisecondsSince(start));
    }
    run.endScene();
    if (chdir(here) != 0)
        return {};
    return frameMs;
}

bool parse(int argc, char** argv, BenchOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--json") {
            options.json = true;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const char* value = argv[++i];
        if (flag == "--dt")
            options.dt = std::strtof(value, nullptr);
        else if (flag == "--seed")
            options.seed = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
        else if (flag == "--frames")
            options.frames = std::atol(value);
        else if (flag == "--passthrough")
            options.passThroughDirectory = value;
        else
            return false;
    }
    return options.dt > 0.0f && options.frames >= 0;
}

void printTable(const FrameStatistics& frame, const FrameStatistics& update, const SceneMeasure& real,
                const FrameStatistics& clearSwap, const FrameStatistics& passThrough, float dt)
{
    const FrameStatistics timed = FrameStatistics::of(real.timedFrameMs);
    printf("dungeon-bench: %zu frames at a fixed step of %.4f s, vsync off; every second frame has its passes timed\n\n",
           frame.count + timed.count, dt);
    printf("%-28s %10s %10s %10s\n", "", "mean ms", "median ms", "p95 ms");
    printf("%-28s %10.3f %10.3f %10.3f\n", "frame", frame.mean, frame.median, frame.percentile95);
    printf("%-28s %10.3f %10.3f %10.3f\n", "frame with passes timed", timed.mean, timed.median, timed.percentile95);
    printf("%-28s %10.3f %10.3f %10.3f\n", "  cpu: per-frame updates", update.mean, update.median,
           update.percentile95);
    for (int pass = 0; pass < renderPassCount; ++pass) {
        const FrameStatistics s = FrameStatistics::of(real.passMs[pass]);
        printf("  gpu: %-22s %10.3f %10.3f %10.3f\n", passNames[pass], s.mean, s.median, s.percentile95);
    }
    printf("%-28s %10.3f %10.3f %10.3f\n", "floor: clear and swap", clearSwap.mean, clearSwap.median,
           clearSwap.percentile95);
    printf("%-28s %10.3f %10.3f %10.3f\n", "floor: pass-through shaders", passThrough.mean, passThrough.median,
           passThrough.percentile95);
    printf("\nframes per second           %10.1f\n", frame.mean > 0 ? 1000.0 / frame.mean : 0.0);
    printf("start to first frame        %10.1f ms\n", real.firstFrameMs);
    printf("frame / clear and swap      %10.2f x\n", clearSwap.mean > 0 ? frame.mean / clearSwap.mean : 0.0);
    printf("frame / pass-through        %10.2f x\n", passThrough.mean > 0 ? frame.mean / passThrough.mean : 0.0);
}

void printStatisticsJson(const char* name, const FrameStatistics& s, bool last = false)
{
    printf("    \"%s\": {\"count\": %zu, \"mean_ms\": %.4f, \"median_ms\": %.4f, \"p95_ms\": %.4f}%s\n", name, s.count,
           s.mean, s.median, s.percentile95, last ? "" : ",");
}

void printJson(const FrameStatistics& frame, const FrameStatistics& update, const SceneMeasure& real,
               const FrameStatistics& clearSwap, const FrameStatistics& passThrough, float dt)
{
    const FrameStatistics timed = FrameStatistics::of(real.timedFrameMs);
    printf("{\n  \"frames\": %zu,\n  \"dt\": %.6f,\n", frame.count + timed.count, dt);
    printf("  \"frames_per_second\": %.3f,\n", frame.mean > 0 ? 1000.0 / frame.mean : 0.0);
    printf("  \"start_to_first_frame_ms\": %.3f,\n", real.firstFrameMs);
    printf("  \"times\": {\n");
    printStatisticsJson("frame", frame);
    printStatisticsJson("frame_passes_timed", timed);
    printStatisticsJson("cpu_updates", update);
    printStatisticsJson("floor_clear_and_swap", clearSwap);
    printStatisticsJson("floor_pass_through", passThrough, true);
    printf("  },\n  \"gpu_passes\": {\n");
    for (int pass = 0; pass < renderPassCount; ++pass)
        printStatisticsJson(passNames[pass], FrameStatistics::of(real.passMs[pass]), pass == renderPassCount - 1);
    printf("  },\n");
    printf("  \"ratio_to_clear_and_swap\": %.4f,\n", clearSwap.mean > 0 ? frame.mean / clearSwap.mean : 0.0);
    printf("  \"ratio_to_pass_through\": %.4f\n}\n", passThrough.mean > 0 ? frame.mean / passThrough.mean : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    const Clock::time_point processStart = Clock::now();
    BenchOptions options;
    if (!parse(argc, argv, options)) {
        fprintf(stderr, "usage: dungeon-bench [--frames n] [--dt seconds] [--seed n] [--json] [--passthrough dir]\n"
                        "  run in the run tree, on an X display; by default the whole built-in route\n");
        return 2;
    }
    const long frames = options.frames > 0 ? options.frames : std::lround(42.0 / options.dt);

    // The scene's own start-up lines would spoil the JSON on standard output.
    fflush(stdout);
    const int realStdout = dup(1);
    if (options.json)
        dup2(open("/dev/null", O_WRONLY), 1);
    SceneRun run(options.seed);
    const SceneMeasure real = measureScene(run, options, processStart, frames);
    const std::vector<double> clearSwapMs = measureClearAndSwap(run, frames);
    const std::vector<double> passThroughMs = measurePassThrough(run, options, frames);
    fflush(stdout);
    dup2(realStdout, 1);

    const FrameStatistics frame = FrameStatistics::of(real.frameMs);
    const FrameStatistics update = FrameStatistics::of(real.updateMs);
    const FrameStatistics clearSwap = FrameStatistics::of(clearSwapMs);
    const FrameStatistics passThrough = FrameStatistics::of(passThroughMs);
    if (options.json)
        printJson(frame, update, real, clearSwap, passThrough, options.dt);
    else
        printTable(frame, update, real, clearSwap, passThrough, options.dt);
    return 0;
}
