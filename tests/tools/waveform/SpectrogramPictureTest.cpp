// The spectrogram of a track: a tone lights the row of its frequency while it sounds, and silence stays dark.
#include "SpectrogramPicture.h"

#include "picture/PngWriter.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

int brightness(const Picture& picture, int x, int y)
{
    return picture.at(x, y, 0) + picture.at(x, y, 1) + picture.at(x, y, 2);
}

} // namespace

// One second of silence, then a second of a 4 kHz tone in both ears: in the tone's half the brightest row is
// 4 kHz's, its height from the bottom 4000 / 11025 of the picture; the silent half is dark all through.
TEST(SpectrogramPicture, ShowsAToneAtItsFrequencyAndSilenceDark)
{
    audio::Sound track;
    track.sampleRate = 22050;
    track.channels = 2;
    for (int i = 0; i < 2 * 22050; ++i) {
        const int16_t sample =
            i < 22050 ? 0 : static_cast<int16_t>(std::lround(16000.0 * std::sin(2.0 * 3.14159265358979 * 4000.0 * i / 22050)));
        track.samples.push_back(sample);
        track.samples.push_back(sample);
    }
    const int width = 200;
    const int height = 128;
    const Picture picture = SpectrogramPicture::draw(track, width, height);
    ASSERT_EQ(picture.width, width);
    ASSERT_EQ(picture.height, height);
    std::filesystem::create_directories(std::string(DUNGEON_ARTEFACT_DIR) + "/sounds");
    EXPECT_TRUE(writePng(picture, std::string(DUNGEON_ARTEFACT_DIR) + "/sounds/spectrogram_tone.png"));
    const int toneRow = height - 1 - static_cast<int>(4000.0 / 11025.0 * height);
    for (const int x : {130, 160, 190}) {
        int brightest = 0;
        for (int y = 0; y < height; ++y)
            if (brightness(picture, x, y) > brightness(picture, x, brightest))
                brightest = y;
        EXPECT_NEAR(brightest, toneRow, 1) << "column " << x;
    }
    for (const int x : {10, 50, 90})
        for (int y = 0; y < height; y += 7)
            EXPECT_LT(brightness(picture, x, y), 230) << "column " << x << ", row " << y;
}
