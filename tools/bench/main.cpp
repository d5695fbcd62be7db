// dungeon-bench: what a frame of the demo costs, pass by pass, against three floors (clear-and-swap, pass-through, quads).
#include "FrameStatistics.h"
#include "GpuPassTimer.h"
#include "ProgressReporter.h"
#include "QuadFloor.h"
#include "RouteWindows.h"
#include "RunTreeCopy.h"
#include "SceneRun.h"
#include "TwoThreadRerun.h"

#include "cli/CommandLine.h"
#include "game/WalkCheck.h"
#include "level/ContainedLevel.h"
#include "level/LevelFile.h"
#include "platform/Window.h"
#include "render/GameRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Puts one window and context through four runs of equally many frames and prints the figures as a
// table or as JSON. bench() measures the real scene, then clear-and-swap, the quad floor and the
// pass-through scene; the order matters, since the second run ends the scene and the fourth starts
// it again. The raw samples become FrameStatistics and RouteWindows inside one BenchFigures, which
// both printers read through shared tables of rows. Times are taken after glFinish, so they cover
// the drawing and not just its submission. Standard output is diverted during the runs when JSON
// is wanted and restored before printing.
double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The defaults hold for options left out of the command line. The step is a float and the frame
// count is derived from it, so code that repeats a run has to pass on exactly the same value.
struct BenchOptions {
    float dt = 1.0f / 60.0f;
    unsigned seed = 1;
    long frames = 0; // 0: the whole built-in route
    bool json = false;
    bool mute = false;
    std::string passThroughDirectory = "bench/passthrough";
    std::string levelPath;
};

// The samples of one run of the scene. Frame 0 is in none of the lists, and the others are split
// by parity: of 10 frames, 2, 4, 6 and 8 go to `frames`, 1, 3, 5, 7 and 9 to `timedFrameMs`, and
// all nine have an entry in `updateMs`.
struct SceneMeasure {
    std::vector<RouteSample> frames;
    // The frames whose passes were timed one by one, without the overlap of passes.
    std::vector<double> timedFrameMs;
    std::vector<double> updateMs;
    // Indexed by pass. A pass has one time for each timed frame in which it ran, so the lists can
    // be shorter than `timedFrameMs`.
    std::vector<std::vector<double>> passMs;
    // Each pass's draw calls in every frame after the first.
    std::vector<double> passDraws[renderPassCount];
    // Counted from the start of bench(), so it includes option parsing, loading the level and
    // making the scene, besides the first frame and its sound.
    double firstFrameMs = 0;
    // The offline mix of the route's sound, which the device would do on a thread of its own.
    double mixMs = 0;
};

// Indexed by the value of RenderPass, so the order has to follow that enum. The names are also the
// JSON keys of the passes, and readers of the JSON depend on them.
const char* passNames[renderPassCount] = {"shadow faces", "lit", "billboards", "bright", "blurs", "composite",
                                          "overlay"};

// The whole route at the fixed step: its frames, their CPU update time and each pass's GPU time. Every second
// frame has its passes timed; the others are timed whole, as the demo draws them.
SceneMeasure measureScene(SceneRun& run, const BenchOptions& options, Clock::time_point processStart, long frames,
                          ProgressReporter& progress)
{
    SceneMeasure measure;
    GpuPassTimer timer;
    // One buffer serves the whole route: clearing keeps its storage, so the mixing times are not
    // burdened with an allocation per frame.
    std::vector<int16_t> sound;
    sound.reserve(2 * SceneSound::sampleRate);
    for (long n = 0; n < frames; ++n) {
        // Odd frames are the timed ones. Their glFinish at each pass boundary slows them, which is
        // why their times are kept apart from the plain frames.
        const bool passesTimed = n % 2 == 1;
        run.scene().setPassObserver(passesTimed ? &timer : nullptr);
        const Clock::time_point start = Clock::now();
        run.scene().update(options.dt);
        // Read before rendering but from the same start, so the update is a part of `whole`, not
        // an addition to it.
        const double updated = millisecondsSince(start);
        run.scene().render();
        // Waits for the frame's drawing; without it the clock would stop while work was still
        // queued, and that work would be charged to the next frame.
        glFinish();
        const double whole = millisecondsSince(start);
        // The mix has its own clock, started after `whole` is read, so it does not count towards
        // the frame time.
        const Clock::time_point mixStart = Clock::now();
        sound.clear();
        // The end of this frame in route time, multiplied out rather than summed so that rounding
        // errors do not pile up over a long route.
        run.mixSound((n + 1) * static_cast<double>(options.dt), sound);
        measure.mixMs += millisecondsSince(mixStart);
        progress.step();
        // The first frame carries the start-up work and would distort the statistics. Its mix has
        // already been added, which fits the division by the full number of frames in bench().
        if (n == 0) {
            measure.firstFrameMs = millisecondsSince(processStart);
            continue;
        }
        measure.updateMs.push_back(updated);
        for (int pass = 0; pass < renderPassCount; ++pass)
            measure.passDraws[pass].push_back(run.scene().getRenderer().getPassDraws(static_cast<RenderPass>(pass)));
        if (passesTimed) {
            // The results must be read before the next timed frame begins the same queries again,
            // as that would discard them.
            timer.endFrame();
            measure.timedFrameMs.push_back(whole);
        } else {
            // The frame number goes along because RouteWindows matches these samples with the
            // floors' by number.
            measure.frames.push_back({n, whole});
        }
    }
    // The timer ends with this function, so the scene must let go of its pointer first.
    run.scene().setPassObserver(nullptr);
    for (int pass = 0; pass < renderPassCount; ++pass)
        measure.passMs.push_back(timer.samples(static_cast<RenderPass>(pass)));
    return measure;
}

// The floor of the loop itself: a clear and a swap per frame.
std::vector<double> measureClearAndSwap(SceneRun& run, long frames, ProgressReporter& progress)
{
    // The scene is not drawn again until measurePassThrough() restarts it.
    run.endScene();
    // The scene may have left another framebuffer bound; the clear has to hit the window's.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    std::vector<double> frameMs;
    for (long n = 0; n < frames; ++n) {
        const Clock::time_point start = Clock::now();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(run.window().sdlWindow);
        glFinish();
        // Here frame 0 counts too, so this list has one sample more than the quad and pass-through
        // floors have.
        frameMs.push_back(millisecondsSince(start));
        progress.step();
    }
    return frameMs;
}

// The floor free of the scene: the frame's fixed passes at their sizes, each one full-screen quad of pass-through
// shaders, numbered as the route's frames are.
std::vector<RouteSample> measureQuadFloor(SceneRun& run, long frames, ProgressReporter& progress)
{
    // Built before the clock starts. Its GL objects are released on return, while the window's
    // context still exists.
    QuadFloor floor;
    std::vector<RouteSample> frameMs;
    for (long n = 0; n < frames; ++n) {
        const Clock::time_point start = Clock::now();
        floor.draw();
        SDL_GL_SwapWindow(run.window().sdlWindow);
        glFinish();
        // Frame 0 is left out as in the route, so both have numbers from 1 to frames - 1 and their
        // windows compare the same stretch.
        if (n > 0)
            frameMs.push_back({n, millisecondsSince(start)});
        progress.step();
    }
    return frameMs;
}

// Drops the frame numbers, as FrameStatistics works on times alone.
std::vector<double> timesOf(const std::vector<RouteSample>& samples)
{
    std::vector<double> ms;
    ms.reserve(samples.size());
    for (const RouteSample& sample : samples)
        ms.push_back(sample.ms);
    return ms;
}

// The same frames with every program replaced by a pass-through pair: the cost of the fixed passes alone.
std::vector<RouteSample> measurePassThrough(SceneRun& run, const BenchOptions& options, long frames,
                                           ProgressReporter& progress)
{
    // The shaders are replaced in this copy, so the run tree itself stays as it is.
    RunTreeCopy tree(".");
    // Each entry takes the place of the shader with the same file name, so the names in this
    // directory decide which ones are replaced.
    for (const auto& entry : std::filesystem::directory_iterator(options.passThroughDirectory)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep the line from being read as a
        // function declaration.
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        tree.replace("assets/shader/" + entry.path().filename().string(), bytes);
    }
    // The old directory is kept for the way back: relative paths, such as the default pass-through
    // directory, are used again by the child run. An empty result on failure leaves the floor's
    // count and its ratios at 0.
    char here[4096];
    if (getcwd(here, sizeof here) == nullptr || chdir(tree.directory().c_str()) != 0)
        return {};
    // The same seed as the first run, so that the two draw the same route. It has to come after
    // the change of directory, from which relative asset paths are resolved.
    run.restartScene(options.seed);
    std::vector<RouteSample> frameMs;
    for (long n = 0; n < frames; ++n) {
        const Clock::time_point start = Clock::now();
        run.frame(options.dt);
        glFinish();
        if (n > 0)
            frameMs.push_back({n, millisecondsSince(start)});
        progress.step();
    }
    run.endScene();
    // Leaves the copy before `tree` is destroyed at the end of the function.
    if (chdir(here) != 0)
        return {};
    return frameMs;
}

// The built-in route's length; a run without --frames covers it.
constexpr double routeSeconds = 42.0;
// Fewer frames give no statistics worth a table; more than this would not fit their samples in memory.
constexpr long fewestFrames = 10;
constexpr long mostFrames = 1000000;

// Fills the options from the command line; an answer means the program ends with that status.
std::optional<int> parse(int argc, char** argv, BenchOptions& options)
{
    CommandLine line("dungeon-bench", "Times the demo's route with vsync off: frame times, GPU time and draws per "
                                      "pass, CPU update time, start-up time and three floors. Run it in the run tree, on an X "
                                      "display.");
    CLI::App& app = line.options();
    app.add_option("--frames", options.frames, "frames per run (0: the whole built-in route)")
        ->check(CommandLine::atLeast(0));
    app.add_option("--dt", options.dt, "fixed time step in seconds (default 1/60)")->check(CommandLine::positiveNumber());
    app.add_option("--seed", options.seed, "random seed")->capture_default_str();
    app.add_flag("--json", options.json, "print the figures as JSON");
    CommandLine::addLevelOption(app, options.levelPath, level::LevelFile::builtInPath);
    app.add_flag("--mute", options.mute, "mix no sound, so the mixer is not measured");
    app.add_option("--passthrough", options.passThroughDirectory, "where the pass-through shaders are")
        ->capture_default_str();
    // An answer here ends the program at once; the checks below need options that have been read.
    if (const std::optional<int> answer = line.parse(argc, argv))
        return answer;
    // Kept as a double until it is checked, since a tiny step could give more frames than a long
    // holds. A step of 1/60 gives about 2520 frames; a step of 5 gives 8.4 and is refused.
    const double frames = options.frames > 0 ? static_cast<double>(options.frames) : routeSeconds / options.dt;
    if (frames < fewestFrames || frames > mostFrames)
        return line.refuse((options.frames > 0 ? "--frames " + std::to_string(options.frames)
                                               : "the route at --dt " + CommandLine::shortNumber(options.dt) + " gives " +
                                                     CommandLine::shortNumber(std::floor(frames + 0.5)) + " frames") +
                           "; a run takes " + std::to_string(fewestFrames) + " to " + std::to_string(mostFrames) +
                           " frames");
    // With an error code the check does not throw: a path that is missing or cannot be read counts
    // as no directory and is refused before any measuring starts.
    std::error_code error;
    if (!std::filesystem::is_directory(options.passThroughDirectory, error))
        return line.refuse("--passthrough " + options.passThroughDirectory + " is not a directory");
    return std::nullopt;
}

// Everything the table and the JSON report, gathered once.
struct BenchFigures {
    // A count of 0 means nothing was measured; the times are then 0 as well. `passes` and `draws`
    // are indexed by RenderPass and need one entry per pass, because the printers index them
    // without a check.
    FrameStatistics frame;
    FrameStatistics timed;
    FrameStatistics update;
    FrameStatistics clearSwap;
    FrameStatistics passThrough;
    FrameStatistics quadFloor;
    std::vector<FrameStatistics> passes;
    std::vector<FrameStatistics> draws;
    // Built from the same frames and range as `windows`, so that entry i of both covers the same
    // stretch of the route.
    RouteWindows windows;
    // The same windows against the quad floor.
    RouteWindows quadWindows;
    TwoThreadRerun twoThreads;
    double firstFrameMs = 0;
    // Below 0 when the sound was not mixed.
    double mixMsPerSecond = -1;
    float dt = 0;
};

// A floor that was not measured has 0 for its time; the ratio is then 0 too, where a division
// would print inf or nan, which JSON does not allow.
double ratio(double part, double whole)
{
    return whole > 0 ? part / whole : 0.0;
}

// A time of the report, under its name in the table and its key in the JSON.
struct TimeFigure {
    const char* label;
    const char* key;
    // A pointer to member names the field without an object, so the rows can be constant and both
    // printers apply them to the figures they are given.
    FrameStatistics BenchFigures::*statistics;
};

// The scene's own times and the floors': the table shows the GPU passes between the two, the JSON after both.
const TimeFigure sceneTimes[] = {
    {"frame", "frame", &BenchFigures::frame},
    {"frame with passes timed", "frame_passes_timed", &BenchFigures::timed},
    {"  cpu: per-frame updates", "cpu_updates", &BenchFigures::update},
};
// The last row here also ends the JSON's "times" object, so printJson() leaves out the comma after
// it, wherever new rows are added.
const TimeFigure floorTimes[] = {
    {"floor: clear and swap", "floor_clear_and_swap", &BenchFigures::clearSwap},
    {"floor: pass-through shaders", "floor_pass_through", &BenchFigures::passThrough},
    {"floor: quad passes", "floor_quad_passes", &BenchFigures::quadFloor},
};

// One number of the summary: the table shows it with its unit, the JSON under its key, and either says so when it was
// not measured.
struct SummaryFigure {
    const char* label;
    const char* key;
    int tableDecimals;
    const char* unit;
    int jsonDecimals;
    // A plain function pointer, so the lambdas in the tables cannot capture anything. An empty
    // result means not measured, while 0 is printed as a number.
    std::optional<double> (*value)(const BenchFigures&);
};

// The run's measures, which the JSON gives first, and the ratios to the floors, which it gives last.
const SummaryFigure measures[] = {
    {"frames per second", "frames_per_second", 1, "", 3,
     [](const BenchFigures& f) -> std::optional<double> { return f.frame.mean > 0 ? 1000.0 / f.frame.mean : 0.0; }},
    {"start to first frame", "start_to_first_frame_ms", 1, " ms", 3,
     [](const BenchFigures& f) -> std::optional<double> { return f.firstFrameMs; }},
    {"mixer cpu per route second", "mixer_ms_per_route_second", 3, " ms", 4,
     [](const BenchFigures& f) -> std::optional<double> {
         // The marker -1 turns into an empty value here, so it does not reach the output as a
         // time.
         return f.mixMsPerSecond >= 0 ? std::optional<double>(f.mixMsPerSecond) : std::nullopt;
     }},
};
// How many times its floor a frame costs: a mean of 12 ms over a floor of 3 ms shows as 4.00 x.
// Where a label says just "floor", the pass-through one is meant.
const SummaryFigure ratios[] = {
    {"frame / clear and swap", "ratio_to_clear_and_swap", 2, " x", 4,
     [](const BenchFigures& f) -> std::optional<double> { return ratio(f.frame.mean, f.clearSwap.mean); }},
    {"frame / pass-through", "ratio_to_pass_through", 2, " x", 4,
     [](const BenchFigures& f) -> std::optional<double> { return ratio(f.frame.mean, f.passThrough.mean); }},
    {"median / floor median", "median_to_floor_median", 2, " x", 4,
     [](const BenchFigures& f) -> std::optional<double> { return ratio(f.frame.median, f.passThrough.median); }},
    {"median / quad floor median", "median_to_quad_floor_median", 2, " x", 4,
     [](const BenchFigures& f) -> std::optional<double> { return ratio(f.frame.median, f.quadFloor.median); }},
    {"p95 / floor p95", "p95_to_floor_p95", 2, " x", 4,
     [](const BenchFigures& f) -> std::optional<double> {
         return ratio(f.frame.percentile95, f.passThrough.percentile95);
     }},
};

// Prints the rows from `first` up to but not including `end`. The columns match the heading in
// printTable(), so the widths have to change together.
void printTimeRows(const BenchFigures& f, const TimeFigure* first, const TimeFigure* end)
{
    for (const TimeFigure* row = first; row != end; ++row) {
        const FrameStatistics& s = f.*row->statistics;
        printf("%-28s %10.3f %10.3f %10.3f\n", row->label, s.mean, s.median, s.percentile95);
    }
}

// The decimals come from the row through the `*` in the format. The fixed text can name --mute
// because the mixer's row is the only one that can be empty.
void printSummaryRows(const BenchFigures& f, const SummaryFigure* first, const SummaryFigure* end)
{
    for (const SummaryFigure* row = first; row != end; ++row) {
        if (const std::optional<double> value = row->value(f))
            printf("%-28s%10.*f%s\n", row->label, row->tableDecimals, *value, row->unit);
        else
            printf("%-28snot measured (--mute)\n", row->label);
    }
}

void printTable(const BenchFigures& f)
{
    // The sum of both parities without frame 0: a route of 2520 frames has 1259 plain and 1260
    // timed ones and shows as 2519.
    printf("dungeon-bench: %zu frames at a fixed step of %.4f s, vsync off; every second frame has its passes timed\n\n",
           f.frame.count + f.timed.count, f.dt);
    printf("%-28s %10s %10s %10s\n", "", "mean ms", "median ms", "p95 ms");
    printTimeRows(f, std::begin(sceneTimes), std::end(sceneTimes));
    for (int pass = 0; pass < renderPassCount; ++pass) {
        const FrameStatistics& s = f.passes[pass];
        printf("  gpu: %-22s %10.3f %10.3f %10.3f\n", passNames[pass], s.mean, s.median, s.percentile95);
    }
    printTimeRows(f, std::begin(floorTimes), std::end(floorTimes));

    printf("\n%-28s %10s %10s\n", "draws per frame", "median", "maximum");
    for (int pass = 0; pass < renderPassCount; ++pass)
        printf("  %-26s %10.0f %10.0f\n", passNames[pass], f.draws[pass].median, f.draws[pass].maximum);

    printf("\n%-28s %10s %10s %10s %10s %10s %10s\n", "windows of the route", "from s", "median ms", "floor ms",
           "ratio", "quad ms", "quad ratio");
    // One index serves both lists, as they have the same windows; the quad list adds its own floor
    // median and ratio to the row.
    const std::vector<RouteWindow>& windows = f.windows.windows();
    const std::vector<RouteWindow>& quadWindows = f.quadWindows.windows();
    for (size_t i = 0; i < windows.size(); ++i) {
        const RouteWindow& w = windows[i];
        printf("  frames %5ld to %5ld       %10.2f %10.3f %10.3f %9.2f x %10.3f %9.2f x\n", w.firstFrame, w.lastFrame,
               w.startSeconds, w.medianMs, w.floorMedianMs, w.ratio(), quadWindows[i].floorMedianMs,
               quadWindows[i].ratio());
    }
    // heaviest() is 0 for an empty list as well, so the list has to be checked before it is
    // indexed.
    if (!windows.empty()) {
        const RouteWindow& heaviest = windows[f.windows.heaviest()];
        printf("heaviest window: %.2f to %.2f s of the route, median %.3f ms, %.2f x its floor\n",
               heaviest.startSeconds, heaviest.endSeconds, heaviest.medianMs, heaviest.ratio());
        // A separate index: the window that stands highest over one floor need not be the highest
        // over the other.
        const RouteWindow& heaviestOverQuads = quadWindows[f.quadWindows.heaviest()];
        printf("heaviest over the quad floor: %.2f to %.2f s of the route, median %.3f ms, %.2f x its floor\n",
               heaviestOverQuads.startSeconds, heaviestOverQuads.endSeconds, heaviestOverQuads.medianMs,
               heaviestOverQuads.ratio());
    }

    printf("\n");
    printSummaryRows(f, std::begin(measures), std::end(measures));
    printSummaryRows(f, std::begin(ratios), std::end(ratios));
    if (f.twoThreads.ran)
        printf("two rasteriser threads: frame median %.3f ms, p95 %.3f ms; floor median %.3f ms; %.2f x\n",
               f.twoThreads.frame.median, f.twoThreads.frame.percentile95, f.twoThreads.passThrough.median,
               ratio(f.twoThreads.frame.median, f.twoThreads.passThrough.median));
    else
        printf("two rasteriser threads: not measured (LP_NUM_THREADS set, or that run failed)\n");
}

// JSON allows no comma after the last member, so the caller says which one that is. The name is
// printed as it stands and must not contain quotes or backslashes.
void printStatisticsJson(const char* name, const FrameStatistics& s, bool last = false)
{
    printf("    \"%s\": {\"count\": %zu, \"mean_ms\": %.4f, \"median_ms\": %.4f, \"p95_ms\": %.4f}%s\n", name, s.count,
           s.mean, s.median, s.percentile95, last ? "" : ",");
}

// Each figure on its own line, the last one's comma left to the caller.
void printSummaryJson(const BenchFigures& f, const SummaryFigure* first, const SummaryFigure* end, const char* last)
{
    // A figure that was not measured keeps its key with the value null, so readers find the same
    // keys in every run.
    for (const SummaryFigure* row = first; row != end; ++row) {
        const char* after = row + 1 == end ? last : ",\n";
        if (const std::optional<double> value = row->value(f))
            printf("  \"%s\": %.*f%s", row->key, row->jsonDecimals, *value, after);
        else
            printf("  \"%s\": null%s", row->key, after);
    }
}

// `end` is printed right after the brace, so one function serves both the list entries and the
// single heaviest window.
void printWindowJson(const RouteWindow& w, const char* end)
{
    printf("{\"first_frame\": %ld, \"last_frame\": %ld, \"start_s\": %.4f, \"end_s\": %.4f, \"count\": %zu, "
           "\"median_ms\": %.4f, \"floor_count\": %zu, \"floor_median_ms\": %.4f, \"ratio\": %.4f}%s",
           w.firstFrame, w.lastFrame, w.startSeconds, w.endSeconds, w.count, w.medianMs, w.floorCount,
           w.floorMedianMs, w.ratio(), end);
}

void printWindowsJson(const char* name, const RouteWindows& route, const char* heaviestName)
{
    printf("  \"%s\": [\n", name);
    const std::vector<RouteWindow>& windows = route.windows();
    for (size_t i = 0; i < windows.size(); ++i) {
        printf("    ");
        printWindowJson(windows[i], i + 1 < windows.size() ? ",\n" : "\n");
    }
    // The comma is right even when no heaviest window follows, because printJson() puts the ratios
    // after the windows in any case.
    printf("  ],\n");
    if (!windows.empty()) {
        printf("  \"%s\": ", heaviestName);
        printWindowJson(windows[route.heaviest()], ",\n");
    }
}

// The sections before the ratios end in a comma, and the ratios close the object. An optional
// section can therefore be left out without spoiling the punctuation, but a new one has to go
// before the ratios.
void printJson(const BenchFigures& f)
{
    printf("{\n  \"frames\": %zu,\n  \"dt\": %.6f,\n", f.frame.count + f.timed.count, f.dt);
    printSummaryJson(f, std::begin(measures), std::end(measures), ",\n");
    printf("  \"times\": {\n");
    for (const TimeFigure& row : sceneTimes)
        printStatisticsJson(row.key, f.*row.statistics);
    // The last row is found by its address, which works only because the loop binds the rows by
    // reference; a copy would have another address.
    for (const TimeFigure& row : floorTimes)
        printStatisticsJson(row.key, f.*row.statistics, &row == std::end(floorTimes) - 1);
    printf("  },\n  \"gpu_passes\": {\n");
    for (int pass = 0; pass < renderPassCount; ++pass)
        printStatisticsJson(passNames[pass], f.passes[pass], pass == renderPassCount - 1);
    printf("  },\n  \"draws_per_pass\": {\n");
    for (int pass = 0; pass < renderPassCount; ++pass)
        printf("    \"%s\": {\"median\": %.1f, \"max\": %.0f}%s\n", passNames[pass], f.draws[pass].median,
               f.draws[pass].maximum, pass == renderPassCount - 1 ? "" : ",");
    printf("  },\n");
    printWindowsJson("windows", f.windows, "heaviest_window");
    printWindowsJson("windows_over_quad_floor", f.quadWindows, "heaviest_window_over_quad_floor");
    // Without a successful child run the key is absent, not null.
    if (f.twoThreads.ran) {
        printf("  \"two_threads\": {\n");
        printStatisticsJson("frame", f.twoThreads.frame);
        printStatisticsJson("floor_pass_through", f.twoThreads.passThrough, true);
        printf("  },\n");
    }
    printSummaryJson(f, std::begin(ratios), std::end(ratios), "\n}\n");
}

// The child measures the same route, and its JSON is what the parent reads.
std::vector<std::string> childArguments(const BenchOptions& options, long frames)
{
    char dt[32];
    // Nine significant digits bring a float back exactly: 1/60 is written as 0.0166666675. With
    // std::to_string it would become 0.016667, and the child would walk the route at another step.
    snprintf(dt, sizeof dt, "%.9g", static_cast<double>(options.dt));
    // The frame count is passed as already worked out, so the child does not derive it again. The
    // paths are relative to the directory the parent is in when it starts the child.
    std::vector<std::string> arguments = {"--json", "--frames", std::to_string(frames), "--dt", dt,
                                          "--seed", std::to_string(options.seed), "--passthrough",
                                          options.passThroughDirectory, "--level", options.levelPath};
    // A flag without a value, so it is added only when set; the child then skips the mixing just
    // as the parent did.
    if (options.mute)
        arguments.push_back("--mute");
    return arguments;
}

} // namespace

// Returns the exit status: the parser's answer, 1 when the level does not load, otherwise 0. The
// two-thread rerun comes after the four runs, so it does not compete with them for the processor.
// The child finds LP_NUM_THREADS set and so starts no child of its own.
int bench(int argc, char** argv)
{
    // Taken before anything else, as the start-up figure counts from here.
    const Clock::time_point processStart = Clock::now();
    BenchOptions options;
    if (const std::optional<int> answer = parse(argc, argv, options))
        return *answer;
    // Rounded, not cut off: the float nearest to 1/60 is slightly too large, so the quotient falls
    // just short of 2520 and would be cut to 2519. parse() has already made sure that the result
    // fits.
    const long frames = options.frames > 0 ? options.frames : std::lround(routeSeconds / options.dt);
    level::LevelDescription level;
    if (!level::ContainedLevel::load(options.levelPath, level, game::WalkCheck::warn))
        return 1;

    // The scene's own start-up lines would spoil the JSON on standard output.
    fflush(stdout);
    // A second descriptor for the real output, taken in both modes so that restoring it below
    // needs no condition.
    const int realStdout = dup(1);
    if (options.json)
        dup2(open("/dev/null", O_WRONLY), 1);
    // Made after standard output is diverted, so that its start-up lines go the same way. The
    // later runs reuse its window.
    SceneRun run(options.seed, true, &level, options.mute ? SceneSound::Output::Silent : SceneSound::Output::Offline);
    // The four runs step the progress once per frame, so 2520 frames make 10080 steps.
    ProgressReporter progress("dungeon-bench", "frames of four runs", 4 * frames);
    const SceneMeasure real = measureScene(run, options, processStart, frames, progress);
    const std::vector<double> clearSwapMs = measureClearAndSwap(run, frames, progress);
    const std::vector<RouteSample> quadFloorMs = measureQuadFloor(run, frames, progress);
    const std::vector<RouteSample> passThroughMs = measurePassThrough(run, options, frames, progress);
    progress.finish();
    // Text still in the buffer has to leave while the diversion holds; flushed later, it would
    // come out in front of the JSON.
    fflush(stdout);
    dup2(realStdout, 1);

    BenchFigures figures;
    figures.frame = FrameStatistics::of(timesOf(real.frames));
    figures.timed = FrameStatistics::of(real.timedFrameMs);
    figures.update = FrameStatistics::of(real.updateMs);
    figures.clearSwap = FrameStatistics::of(clearSwapMs);
    figures.passThrough = FrameStatistics::of(timesOf(passThroughMs));
    figures.quadFloor = FrameStatistics::of(timesOf(quadFloorMs));
    // Filled in the order of RenderPass, which the printers rely on when they pair the entries
    // with passNames.
    for (int pass = 0; pass < renderPassCount; ++pass) {
        figures.passes.push_back(FrameStatistics::of(real.passMs[pass]));
        figures.draws.push_back(FrameStatistics::of(real.passDraws[pass]));
    }
    // From 1, as frame 0 has no sample. With 2520 frames that makes six windows of 400 and a last
    // one of 119, from 2401 to 2519. The route brings only its even frames, so a full window has
    // 200 of them, while the floor has samples for odd frames too.
    figures.windows = RouteWindows::of(real.frames, passThroughMs, 1, frames - 1, options.dt);
    figures.quadWindows = RouteWindows::of(real.frames, quadFloorMs, 1, frames - 1, options.dt);
    figures.firstFrameMs = real.firstFrameMs;
    // Spread over the route's own length, not the time the run took: 84 ms of mixing over 2520
    // frames at 1/60 s, or 42 s, is 2 ms per second. A muted run keeps the -1.
    if (!options.mute)
        figures.mixMsPerSecond = real.mixMs / (static_cast<double>(frames) * options.dt);
    figures.dt = options.dt;
    // A rasteriser thread count set from outside holds for this whole run, so there is nothing to compare with.
    if (getenv("LP_NUM_THREADS") == nullptr)
        figures.twoThreads = TwoThreadRerun::run(childArguments(options, frames));
    if (options.json)
        printJson(figures);
    else
        printTable(figures);
    return 0;
}

int main(int argc, char** argv)
{
    return CommandLine::runGuarded("dungeon-bench", bench, argc, argv);
}
