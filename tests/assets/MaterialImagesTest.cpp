// Loading the three PNG images of a material, and the process ending when an image is missing.
#include "assets/Material.h"
#include "assets/MaterialImages.h"
#include "assets/Texture.h"
#include "picture/PngWriter.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Each test gets a fresh directory under /tmp with three small PNG files, and path(i) is the one
// place that builds their names. GoogleTest calls TearDown even when SetUp stops at a failed
// assertion, so the removal there also has to cope with files that were not written.
class MaterialImagesFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/material_images_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        // Width and height of each image. The widths 4, 2 and 1 all differ, so an image loaded
        // into the wrong slot shows up in the size checks.
        const int sizes[][2] = {{4, 2}, {2, 2}, {1, 3}};
        for (int i = 0; i < 3; ++i) {
            Picture image(sizes[i][0], sizes[i][1]);
            image.set(0, 0, 1.0f, 0.5f, 0.0f);
            ASSERT_TRUE(writePng(image, path(i)));
        }
    }
    void TearDown() override
    {
        for (int i = 0; i < 3; ++i)
            unlink(path(i).c_str());
        // rmdir removes only an empty directory, so the images go first, and a test that adds a
        // file of its own has to unlink it before it ends.
        rmdir(directory.c_str());
    }
    std::string path(int i) const { return directory + "/image" + std::to_string(i) + ".png"; }

    std::string directory;
};

// Standard output goes where the death test looks, so the message itself can be matched.
void withStdoutOnStderr() { dup2(STDERR_FILENO, STDOUT_FILENO); }

} // namespace

TEST_F(MaterialImagesFiles, LoadsAllThreeAndReleasesThem)
{
    // The length 4 counts the letters only; the array also holds a terminating zero.
    const char name[] = "moss";
    MaterialImages images;
    ASSERT_TRUE(loadMaterialImages(images, path(0).c_str(), path(1).c_str(), path(2).c_str(), ResourceName{4, name}));
    EXPECT_EQ(images.name.chars, name);
    ASSERT_NE(images.diffuse, nullptr);
    ASSERT_NE(images.normal, nullptr);
    ASSERT_NE(images.specular, nullptr);
    EXPECT_EQ(images.diffuse->w, 4);
    EXPECT_EQ(images.normal->w, 2);
    EXPECT_EQ(images.specular->h, 3);
    EXPECT_EQ(images.diffuse->format->BytesPerPixel, 4);
    images.release();
    EXPECT_EQ(images.diffuse, nullptr);
    EXPECT_EQ(images.normal, nullptr);
    EXPECT_EQ(images.specular, nullptr);
    // All three pointers are null by now, and releasing again must do no harm.
    images.release();
}

using MaterialImagesFilesDeathTest = MaterialImagesFiles;

TEST_F(MaterialImagesFilesDeathTest, AnyMissingImageEndsTheProcess)
{
    // EXPECT_EXIT runs its block in a child process, so the exit ends only that child and the loop
    // goes on to the next slot.
    for (int missing = 0; missing < 3; ++missing) {
        std::string paths[3] = {path(0), path(1), path(2)};
        paths[missing] = directory + "/absent.png";
        // This is a regular expression searched for in the child's error output: a dot matches any
        // character, and the closing $ demands that nothing follows the path.
        const std::string expected = "Image load error: Couldn't open " + paths[missing] + "$";
        EXPECT_EXIT(
            {
                withStdoutOnStderr();
                MaterialImages images;
                loadMaterialImages(images, paths[0].c_str(), paths[1].c_str(), paths[2].c_str(), ResourceName{});
            },
            ::testing::ExitedWithCode(1), expected)
            << "missing image " << missing;
    }
}

// With several images unreadable, the message is that of the last of them in the order diffuse, normal, specular,
// whatever each one's fault.
TEST_F(MaterialImagesFilesDeathTest, SeveralUnreadableImagesReportTheLastOfThem)
{
    // A readable slot keeps its fixture image, a missing one names a file that is never written,
    // and a damaged one names a file that opens but ends after its signature.
    enum Fault { readable, missing, damaged };
    const Fault cases[][3] = {
        {missing, missing, readable}, {missing, readable, missing}, {readable, missing, missing},
        {missing, missing, missing},  {damaged, readable, missing}, {missing, damaged, readable},
        {damaged, missing, damaged},
    };
    const std::string damagedPath = directory + "/damaged.png";
    {
        // A PNG signature and nothing after it.
        FILE* file = std::fopen(damagedPath.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        ASSERT_EQ(std::fwrite(signature, 1, sizeof signature, file), sizeof signature);
        // Closing writes the buffered eight bytes out, which has to happen before a child process
        // reads the file.
        std::fclose(file);
    }
    for (const auto& faults : cases) {
        std::string paths[3];
        std::string expected;
        // Each fault overwrites the expected text, so the last one wins. For {missing, damaged,
        // readable}, slot 0 sets the "Couldn't open" text, slot 1 replaces it with the damaged
        // text and slot 2 leaves that standing.
        for (int i = 0; i < 3; ++i) {
            paths[i] = path(i);
            if (faults[i] == missing) {
                paths[i] = directory + "/absent.png";
                expected = "Couldn't open " + paths[i];
            } else if (faults[i] == damaged) {
                paths[i] = damagedPath;
                expected = damagedPath + ": damaged PNG: there is no IEND chunk";
            }
        }
        EXPECT_EXIT(
            {
                withStdoutOnStderr();
                MaterialImages images;
                loadMaterialImages(images, paths[0].c_str(), paths[1].c_str(), paths[2].c_str(), ResourceName{});
            },
            ::testing::ExitedWithCode(1), "Image load error: " + expected + "$")
            << paths[0] << ", " << paths[1] << ", " << paths[2];
    }
    // TearDown knows only the three fixture images; with this file left behind its rmdir would
    // fail.
    unlink(damagedPath.c_str());
}

// Images that all load leave the caller's error text as it was.
TEST_F(MaterialImagesFiles, LoadingLeavesTheCallersErrorText)
{
    SDL_SetError("an earlier fault");
    MaterialImages images;
    ASSERT_TRUE(loadMaterialImages(images, path(0).c_str(), path(1).c_str(), path(2).c_str(), ResourceName{}));
    EXPECT_STREQ(SDL_GetError(), "an earlier fault");
    images.release();
    // SDL keeps the error text until it is replaced or cleared, so it would otherwise carry over
    // into later tests of this process.
    SDL_ClearError();
}

TEST(TextureDeathTest, NoDiffuseImageEndsTheProcessWithSdlsError)
{
    // The test sets the SDL error itself, so the match shows that the message carries SDL's
    // current text.
    EXPECT_EXIT(
        {
            withStdoutOnStderr();
            SDL_SetError("no such picture");
            MaterialImages images;
            createTexture(images);
        },
        ::testing::ExitedWithCode(1), "Image load error: no such picture$");
}

// A material is never made with a missing map: the process ends as it does for an unreadable image.
TEST(MaterialDeathTest, AnyMissingImageEndsTheProcess)
{
    for (int missing = 0; missing < 3; ++missing) {
        EXPECT_EXIT(
            {
                withStdoutOnStderr();
                SDL_Surface* surfaces[3] = {};
                for (int i = 0; i < 3; ++i) {
                    // The skipped slot keeps the null from the array's initialiser. The error text
                    // is set only after the surfaces exist, so that a call creating them cannot
                    // replace it.
                    if (i != missing)
                        surfaces[i] = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
                }
                SDL_SetError("map absent");
                MaterialImages images;
                images.diffuse = surfaces[0];
                images.normal = surfaces[1];
                images.specular = surfaces[2];
                createMaterial(images);
            },
            ::testing::ExitedWithCode(1), "Image load error: map absent$")
            << "missing image " << missing;
    }
}
