// dungeon-waveform: draws a sound track, such as dungeon-film --wav writes, as a picture of its two ears, and on
// request its spectrogram.
#include "SpectrogramPicture.h"
#include "WaveformPicture.h"

#include "audio/WavFile.h"
#include "cli/CommandLine.h"
#include "cli/SameFile.h"
#include "picture/PngWriter.h"

#include <cstdio>
#include <optional>
#include <string>

// Runs the tool from arguments to files: parse fills the paths and sizes, the track is loaded
// once, and both pictures are drawn from it. The order matters, as each step returns early on
// failure: nothing is written until the options are accepted, the output paths are checked against
// the track and the track is loaded.
int waveform(int argc, char** argv)
{
    std::string trackPath;
    std::string picturePath;
    int width = 1200;
    int bandHeight = 120;
    std::string spectrogramPath;
    CommandLine line("dungeon-waveform", "Draws a WAV sound track as a PNG picture: the left ear above the right, a "
                                         "faint line every second.");
    CLI::App& app = line.options();
    app.add_option("track", trackPath, "the WAV file")->required();
    app.add_option("picture", picturePath, "the PNG file to write")->required();
    app.add_option("--width", width, "pixels across")->capture_default_str()->check(CLI::Range(16, 8192));
    app.add_option("--band", bandHeight, "pixels of height for each ear")->capture_default_str()->check(CLI::Range(8, 2048));
    app.add_option("--spectrogram", spectrogramPath, "also draw the spectrum over time into this PNG file")
        ->type_name("FILE");
    // A value from parse ends the run here and becomes its result; without one the options are set
    // and the work goes on.
    if (const std::optional<int> answer = line.parse(argc, argv))
        return *answer;
    // Checked before any writing, because the picture would otherwise overwrite its own source.
    if (sameFile(trackPath, picturePath))
        return line.refuse("the picture " + picturePath + " would replace the track");
    if (!spectrogramPath.empty() && sameFile(trackPath, spectrogramPath))
        return line.refuse("the spectrogram " + spectrogramPath + " would replace the track");

    audio::Sound track;
    std::string problem;
    if (!audio::WavFile::load(trackPath, track, problem)) {
        fprintf(stderr, "dungeon-waveform: %s\n", problem.c_str());
        return 1;
    }
    if (!writePng(WaveformPicture::draw(track, width, bandHeight), picturePath)) {
        fprintf(stderr, "dungeon-waveform: cannot write %s\n", picturePath.c_str());
        return 1;
    }
    // The spectrogram is as tall as two ear bands, 240 pixels by default. It comes second, so if
    // it cannot be written the run returns 1 but the first picture is already there.
    if (!spectrogramPath.empty() && !writePng(SpectrogramPicture::draw(track, width, 2 * bandHeight), spectrogramPath)) {
        fprintf(stderr, "dungeon-waveform: cannot write %s\n", spectrogramPath.c_str());
        return 1;
    }
    return 0;
}

int main(int argc, char** argv)
{
    return CommandLine::runGuarded("dungeon-waveform", waveform, argc, argv);
}
