// The generated sounds: the same bytes every run, short, heard and unclipped, loops seamless, each drawn for the eye.
#include "SoundAnalysis.h"
#include "SoundPicture.h"
#include "audio/WavFile.h"
#include "picture/PngWriter.h"
#include "sounds/SoundGenerator.h"
#include "support/BoundedChild.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <unistd.h>

namespace {

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string encoded(const audio::Sound& sound)
{
    const std::vector<uint8_t> bytes = audio::WavFile::encode(sound);
    return std::string(bytes.begin(), bytes.end());
}

const std::vector<GeneratedSound>& sounds()
{
    static const std::vector<GeneratedSound> made = makeSounds();
    return made;
}

const GeneratedSound& named(const std::string& file)
{
    for (const GeneratedSound& generated : sounds())
        if (generated.file == file)
            return generated;
    ADD_FAILURE() << "no sound " << file;
    static const GeneratedSound none = {"", false, {}};
    return none;
}

// Seconds as samples of the generated rate.
size_t samples(double seconds)
{
    return static_cast<size_t>(seconds * 22050.0);
}

} // namespace

// The files of the run tree were made by the generator in another process; they are what this one makes.
TEST(GeneratedSounds, AreTheSameBytesEveryRun)
{
    const std::vector<GeneratedSound> again = makeSounds();
    ASSERT_EQ(again.size(), sounds().size());
    for (size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(encoded(again[i].sound), encoded(sounds()[i].sound)) << again[i].file;
        EXPECT_EQ(readBytes(std::string(DUNGEON_RUN_DIR) + "/assets/sound/" + again[i].file), encoded(again[i].sound))
            << again[i].file << " in the run tree differs from what the generator makes";
    }
}

TEST(GeneratedSounds, EachIsShortSmallHeardAndUnclipped)
{
    std::map<std::string, std::pair<double, double>> seconds = {
        {"turn.wav", {0.15, 0.5}},       {"bump.wav", {0.1, 0.4}},      {"torch_loop.wav", {3.0, 5.0}},
        {"fireball_loop.wav", {1.0, 3.0}}, {"spell_cast.wav", {0.4, 1.5}}, {"spell_end.wav", {0.3, 1.0}},
        {"chime.wav", {0.5, 1.5}},       {"ambience_loop.wav", {6.0, 10.0}},
    };
    for (int i = 1; i <= 8; ++i)
        seconds["footstep_" + std::to_string(i) + ".wav"] = {0.1, 0.3};
    for (int i = 1; i <= 4; ++i)
        seconds["crackle_" + std::to_string(i) + ".wav"] = {0.02, 0.1};
    for (int i = 1; i <= 3; ++i)
        seconds["drip_" + std::to_string(i) + ".wav"] = {0.2, 0.5};
    ASSERT_EQ(sounds().size(), seconds.size());
    uintmax_t total = 0;
    for (const GeneratedSound& generated : sounds()) {
        const audio::Sound& sound = generated.sound;
        ASSERT_EQ(seconds.count(generated.file), 1u) << generated.file;
        EXPECT_EQ(sound.sampleRate, 22050) << generated.file;
        // The air is the one sound all round, so each ear has its own.
        EXPECT_EQ(sound.channels, generated.file == "ambience_loop.wav" ? 2 : 1) << generated.file;
        EXPECT_GE(sound.seconds(), seconds.at(generated.file).first) << generated.file;
        EXPECT_LE(sound.seconds(), seconds.at(generated.file).second) << generated.file;
        EXPECT_LE(peakLevel(sound), 0.7) << generated.file << " leaves too little headroom";
        EXPECT_GE(peakLevel(sound), 0.2) << generated.file;
        EXPECT_GE(rmsLevel(sound, 0, sound.samples.size()), 0.01) << generated.file << " is all but silent";
        // A one-shot ends at rest, so that cutting it off after its last sample makes no click.
        if (!generated.loop) {
            EXPECT_LE(std::abs(sound.samples.back()), 64) << generated.file << " stops with a click";
        }
        const uintmax_t bytes =
            std::filesystem::file_size(std::string(DUNGEON_RUN_DIR) + "/assets/sound/" + generated.file);
        EXPECT_LE(bytes, 720u * 1024u) << generated.file;
        total += bytes;
    }
    EXPECT_LE(total, 1400u * 1024u);
}

// At the join a loop steps from its last sample to its first: no louder a step than those around it (a loop that
// starts its filters from rest fails this), and the level around the join is a level the loop has elsewhere (the
// median of its windows, which the drips do not sway).
TEST(GeneratedSounds, LoopsJoinSeamlessly)
{
    for (const GeneratedSound& generated : sounds()) {
        if (!generated.loop)
            continue;
        const audio::Sound& sound = generated.sound;
        EXPECT_LE(joinStep(sound), largestStepNearJoin(sound, samples(0.01))) << generated.file;
        const long half = static_cast<long>(samples(0.05));
        audio::Sound across = sound;
        across.samples.assign(sound.samples.end() - half, sound.samples.end());
        across.samples.insert(across.samples.end(), sound.samples.begin(), sound.samples.begin() + half);
        const double joinLevel = rmsLevel(across, 0, across.samples.size());
        std::vector<double> levels;
        for (size_t first = 0; first + 2 * half <= sound.samples.size(); first += 2 * half)
            levels.push_back(rmsLevel(sound, first, 2 * half));
        std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
        const double median = levels[levels.size() / 2];
        EXPECT_GT(joinLevel, 0.5 * median) << generated.file << " dips at its join";
        EXPECT_LT(joinLevel, 2.0 * median) << generated.file << " swells at its join";
    }
}

// The flame and the roar never fade or swell by much over their loops; the ambience has its drips, so it is left out.
TEST(GeneratedSounds, TorchAndFireballHoldTheirLevel)
{
    for (const char* file : {"torch_loop.wav", "fireball_loop.wav"}) {
        const audio::Sound& sound = named(file).sound;
        const size_t window = samples(0.25);
        double quietest = 1.0;
        double loudest = 0.0;
        for (size_t first = 0; first + window <= sound.samples.size(); first += window) {
            quietest = std::min(quietest, rmsLevel(sound, first, window));
            loudest = std::max(loudest, rmsLevel(sound, first, window));
        }
        EXPECT_LT(loudest / quietest, 2.0) << file;
    }
}

// A step on stone is a hard heel: a good share of its power between 2 and 6 kHz, little below 100 Hz, where small
// speakers play nothing; over in a tenth of a second but for a short tail; and no two steps alike.
TEST(GeneratedSounds, FootstepsAreHardShortAndDifferent)
{
    std::vector<const audio::Sound*> steps;
    for (int i = 1; i <= 8; ++i)
        steps.push_back(&named("footstep_" + std::to_string(i) + ".wav").sound);
    steps.push_back(&named("bump.wav").sound);
    for (size_t k = 0; k < steps.size(); ++k) {
        const audio::Sound& sound = *steps[k];
        SCOPED_TRACE(k < 8 ? "footstep " + std::to_string(k + 1) : std::string("the bump"));
        const std::vector<double> power = powerSpectrum(sound, 512);
        double total = 0.0;
        double heel = 0.0;
        double sub = 0.0;
        for (size_t bin = 0; bin < power.size(); ++bin) {
            const double hz = static_cast<double>(bin) * binHz(sound, 512);
            total += power[bin];
            heel += hz >= 2000.0 && hz <= 6000.0 ? power[bin] : 0.0;
            sub += hz < 100.0 ? power[bin] : 0.0;
        }
        EXPECT_LT(sub / total, k < 8 ? 0.05 : 0.5);
        if (k < 8) {
            EXPECT_GT(heel / total, 0.05);
            const double step = rmsLevel(sound, 0, samples(0.12));
            EXPECT_LT(rmsLevel(sound, samples(0.12), sound.samples.size()), 0.15 * step);
        }
    }
    for (size_t a = 0; a < 8; ++a)
        for (size_t b = a + 1; b < 8; ++b) {
            const size_t n = std::min(steps[a]->samples.size(), steps[b]->samples.size());
            double ab = 0.0, aa = 0.0, bb = 0.0;
            for (size_t i = 0; i < n; ++i) {
                ab += static_cast<double>(steps[a]->samples[i]) * steps[b]->samples[i];
                aa += static_cast<double>(steps[a]->samples[i]) * steps[a]->samples[i];
                bb += static_cast<double>(steps[b]->samples[i]) * steps[b]->samples[i];
            }
            EXPECT_LT(std::fabs(ab) / std::sqrt(aa * bb), 0.8) << "footstep " << a + 1 << " is much like " << b + 1;
        }
}

// A tone: its strongest bin at the A of 880 Hz, and most of its power in narrow peaks at its partials.
TEST(GeneratedSounds, ChimeIsTonal)
{
    const audio::Sound& sound = named("chime.wav").sound;
    const std::vector<double> power = powerSpectrum(sound);
    const size_t strongest = static_cast<size_t>(std::max_element(power.begin(), power.end()) - power.begin());
    EXPECT_NEAR(strongest * binHz(sound), 880.0, 2 * binHz(sound));
    std::vector<double> sorted = power;
    std::sort(sorted.rbegin(), sorted.rend());
    double total = 0.0;
    double topBins = 0.0;
    for (size_t k = 0; k < sorted.size(); ++k) {
        total += sorted[k];
        if (k < 20)
            topBins += sorted[k];
    }
    EXPECT_GT(topBins / total, 0.95) << "the chime's power is spread like noise";
}

// Not a check but a look: each sound's waveform and spectrum, kept beside the other tests' pictures.
TEST(GeneratedSounds, AreDrawnForTheEye)
{
    std::filesystem::create_directories(std::string(DUNGEON_ARTEFACT_DIR) + "/sounds");
    for (const GeneratedSound& generated : sounds()) {
        const std::string stem = generated.file.substr(0, generated.file.size() - 4);
        const std::string path = std::string(DUNGEON_ARTEFACT_DIR) + "/sounds/" + stem + ".png";
        EXPECT_TRUE(writePng(drawSound(generated.sound), path)) << path;
    }
}

namespace {

struct HostileFolder {
    std::string name;
    std::function<void(const std::string& assets)> prepare;
    long fileBytes; // the file-size limit of the generating child, 0 for none
    std::string linePart;
    std::string keptFile; // under the assets folder, with the bytes it held before
    std::string keptBytes;
};

void PrintTo(const HostileFolder& c, std::ostream* out)
{
    *out << c.name;
}

class HostileSoundFolder : public ::testing::TestWithParam<HostileFolder> {
};

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<HostileFolder> hostileFolders()
{
    return {
        {"sound folder is a file", [](const std::string& assets) { writeText(assets + "/sound", "kept"); }, 0,
         "/sound/footstep_1.wav: Not a directory", "sound", "kept"},
        {"sound folder missing", [](const std::string&) {}, 0, "/sound/footstep_1.wav: No such file or directory",
         "", ""},
        {"full disk over the old sounds",
         [](const std::string& assets) {
             std::filesystem::create_directory(assets + "/sound");
             writeText(assets + "/sound/ambience_loop.wav", "old ambience");
         },
         100000, "/sound/ambience_loop.wav: File too large", "sound/ambience_loop.wav", "old ambience"},
    };
}

} // namespace

// The generator's output folder, damaged: each sound it cannot write is named, it fails, and what was there stays.
TEST_P(HostileSoundFolder, IsReportedAndLosesNoFile)
{
    const HostileFolder& c = GetParam();
    char name[] = "/tmp/sound-folder-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::string assets = name;
    c.prepare(assets);
    ChildLimits limits;
    limits.fileBytes = c.fileBytes;
    const ChildOutcome outcome =
        runBounded([&assets](std::string&) { return generateSounds(assets) ? 0 : 1; }, limits);
    EXPECT_FALSE(outcome.timedOut);
    EXPECT_FALSE(outcome.overMemory);
    EXPECT_EQ(outcome.signal, 0) << "the generator crashed";
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_NE(outcome.line.find("assetgen: cannot write " + assets + c.linePart), std::string::npos) << outcome.line;
    if (!c.keptFile.empty()) {
        EXPECT_EQ(readBytes(assets + "/" + c.keptFile), c.keptBytes) << c.keptFile << " was lost";
    }
    std::filesystem::remove_all(assets);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, HostileSoundFolder, ::testing::ValuesIn(hostileFolders()),
                         [](const ::testing::TestParamInfo<HostileFolder>& test) {
                             std::string name = test.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });
