// What the texture and portrait generators write: sizes, pixel formats and the content each file promises.
#include "textures/PortraitGenerator.h"
#include "textures/TextureGenerator.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A loaded image as the program loads it, with its bytes in red, green, blue, alpha order.
struct LoadedImage {
    // Stays 0 when the file cannot be loaded, which is how the tests notice a missing image.
    int width = 0;
    int height = 0;
    // Depth and alpha describe the surface as loaded, before its conversion to rgba.
    int bitsPerPixel = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> rgba;

    // Points at the four bytes of a pixel without a range check, so tests check the width first.
    // In an image 512 wide, pixel (3, 2) starts at byte (2 * 512 + 3) * 4 = 4108.
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Returns an empty image on failure instead of failing the test itself, leaving the caller's size
// check to report it.
LoadedImage load(const std::string& path)
{
    LoadedImage image;
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (surface == nullptr)
        return image;
    image.width = surface->w;
    image.height = surface->h;
    image.bitsPerPixel = surface->format->BitsPerPixel;
    image.hasAlpha = surface->format->Amask != 0;
    // SDL names packed formats from the highest byte down, so on a little-endian machine ABGR8888
    // lies in memory as red, green, blue, alpha.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y) {
        // Rows are copied one at a time because a surface's pitch may be larger than width * 4;
        // rgba has no such padding.
        const uint8_t* row = static_cast<const uint8_t*>(converted->pixels) + static_cast<size_t>(y) * converted->pitch;
        std::copy(row, row + image.width * 4, image.rgba.begin() + static_cast<size_t>(y) * image.width * 4);
    }
    // The conversion made a second surface, so both have to be freed.
    SDL_FreeSurface(converted);
    SDL_FreeSurface(surface);
    return image;
}

// A file that cannot be opened gives an empty vector, so two missing files would compare as equal;
// callers must rule that out.
std::vector<char> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Generates the images once per suite rather than per test, and shares them through static
// members. EffectSprites derives from this class but is a suite of its own, so googletest runs the
// set-up and tear-down again for it. Tests must treat the files in directory as read-only.
class GeneratedImages : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        directory = makeDirectory("first");
        // Portraits are not attempted when the textures fail. The failure is only recorded here;
        // EveryFileIsA32BitRgbaImageOfItsSize asserts it, and the other tests notice missing files
        // themselves.
        generatedAll = generateTextures(directory) && generatePortraits(directory);
    }

    static void TearDownTestSuite()
    {
        // Removes the parent, which takes the second run's directory along with the first.
        std::filesystem::remove_all(std::filesystem::path(directory).parent_path());
    }

    static std::string makeDirectory(const std::string& name)
    {
        // The process id keeps test processes running at the same time out of each other's files.
        const std::filesystem::path root = std::filesystem::temp_directory_path() / ("dungeon_images_" + std::to_string(getpid()));
        const std::filesystem::path path = root / name;
        // Both subfolders are made before the generators run, matching the paths in everyImage.
        std::filesystem::create_directories(path / "texture");
        std::filesystem::create_directories(path / "portraits");
        return path.string();
    }

    static LoadedImage texture(const std::string& file) { return load(directory + "/texture/" + file); }

    static std::string directory;
    static bool generatedAll;
};

std::string GeneratedImages::directory;
bool GeneratedImages::generatedAll = false;

// The path is relative to the generated directory; size is both width and height.
struct ImageFile {
    const char* path;
    int size;
};

const ImageFile everyImage[] = {
    {"texture/brickwall_stone_root_dif.png", 512}, {"texture/brickwall_stone_root_normal.png", 512},
    {"texture/brickwall_stone_root_spec.png", 512}, {"texture/dungeon_floor_dif.png", 512},
    {"texture/dungeon_floor_normal.png", 512},      {"texture/dungeon_floor_spec.png", 512},
    {"texture/brick_pillar_dif.png", 512},          {"texture/brick_pillar_normal.png", 512},
    {"texture/brick_pillar_spec.png", 512},         {"texture/dungeon_torch_holder_dif.png", 512},
    {"texture/dungeon_torch_holder_normal.png", 512}, {"texture/dungeon_torch_holder_spec.png", 512},
    {"texture/torch_dif.png", 512},                 {"texture/torch_normal.png", 512},
    {"texture/torch_spec.png", 512},                {"texture/dungeon_portcullis_dif.png", 512},
    {"texture/dungeon_portcullis_normal.png", 512}, {"texture/dungeon_portcullis_spec.png", 512},
    {"texture/gold_diffuse.png", 512},              {"texture/gold_normal.png", 512},
    {"texture/gold_specular.png", 512},             {"texture/dragon_statue_dif.png", 512},
    {"texture/dragon_statue_normal.png", 512},      {"texture/dragon_statue_spec.png", 512},
    {"texture/torch_flame.png", 256},               {"texture/smoke_01.png", 128},
    {"texture/glitter_silver.png", 64},             {"portraits/human_female_01.png", 128},
    {"portraits/human_female_02.png", 128},         {"portraits/human_male_01.png", 128},
    {"portraits/human_male_02.png", 128},           {"portraits/human_male_03.png", 128},
    {"portraits/minotaur_female_01.png", 128},      {"portraits/minotaur_male_01.png", 128},
    {"portraits/portrait_dead.png", 128},
};

// Base names that the three functions below turn into file names. A material added here needs a
// normal, a specular and a diffuse map, all 512 wide.
const char* const materialNames[] = {"brickwall_stone_root", "dungeon_floor", "brick_pillar", "dungeon_torch_holder",
                                     "torch", "dungeon_portcullis", "gold", "dragon_statue"};

std::string normalFile(const std::string& material)
{
    return material + "_normal.png";
}

// Gold spells its suffix out, here and in diffuseFile, while its normal map follows the common
// pattern.
std::string specularFile(const std::string& material)
{
    return material == "gold" ? "gold_specular.png" : material + "_spec.png";
}

std::string diffuseFile(const std::string& material)
{
    return material == "gold" ? "gold_diffuse.png" : material + "_dif.png";
}

} // namespace

TEST_F(GeneratedImages, EveryFileIsA32BitRgbaImageOfItsSize)
{
    // Stops here if generation failed, before the loop reports a failure for each missing file.
    ASSERT_TRUE(generatedAll);
    for (const ImageFile& file : everyImage) {
        SCOPED_TRACE(file.path);
        // The checks in this loop are EXPECTs, so one bad file does not hide the others.
        const LoadedImage image = load(directory + "/" + file.path);
        EXPECT_EQ(image.width, file.size);
        EXPECT_EQ(image.height, file.size);
        EXPECT_EQ(image.bitsPerPixel, 32);
        EXPECT_TRUE(image.hasAlpha);
    }
}

// Decoded as the lit shader decodes them, the maps hold unit vectors leaning out of the surface, and real relief.
TEST_F(GeneratedImages, NormalMapsHoldUnitVectorsFacingOut)
{
    for (const char* material : materialNames) {
        SCOPED_TRACE(material);
        const LoadedImage image = texture(normalFile(material));
        // Also guards the mean below, which would divide by zero for an image that was not loaded.
        ASSERT_EQ(image.width, 512);
        double tilt = 0.0;
        int badLength = 0;
        int inward = 0;
        int translucent = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const uint8_t* p = image.at(x, y);
                // Maps bytes 0 to 255 onto -1 to 1. No byte decodes to exactly 0: 127 gives about
                // -0.004 and 128 about 0.004.
                const double nx = p[0] / 255.0 * 2.0 - 1.0;
                const double ny = p[1] / 255.0 * 2.0 - 1.0;
                const double nz = p[2] / 255.0 * 2.0 - 1.0;
                const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
                // Rounding to bytes moves each component by at most 0.004, so the length by less
                // than 0.007; 0.03 leaves room for that but not for vectors that were never
                // normalised.
                badLength += std::fabs(length - 1.0) > 0.03 ? 1 : 0;
                inward += nz <= 0.0 ? 1 : 0;
                translucent += p[3] != 255 ? 1 : 0;
                // For a unit vector this is the sine of its angle to the surface normal, so the
                // mean of 0.05 asked for below is a lean of about 3 degrees.
                tilt += std::sqrt(nx * nx + ny * ny);
            }
        }
        EXPECT_EQ(badLength, 0);
        EXPECT_EQ(inward, 0);
        EXPECT_EQ(translucent, 0);
        EXPECT_GT(tilt / (image.width * image.height), 0.05) << "the surface is nearly flat";
    }
}

TEST_F(GeneratedImages, SpecularMapsAreOpaqueGrey)
{
    for (const char* material : materialNames) {
        SCOPED_TRACE(material);
        const LoadedImage image = texture(specularFile(material));
        ASSERT_EQ(image.width, 512);
        int coloured = 0;
        int translucent = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const uint8_t* p = image.at(x, y);
                // Exact equality, with no tolerance: a difference of 1 between channels already
                // counts as colour.
                coloured += (p[0] != p[1] || p[1] != p[2]) ? 1 : 0;
                translucent += p[3] != 255 ? 1 : 0;
            }
        EXPECT_EQ(coloured, 0);
        EXPECT_EQ(translucent, 0);
    }
}

// Diffuse maps are opaque and neither black nor washed out: the lights of the scene multiply them.
TEST_F(GeneratedImages, DiffuseMapsAreOpaqueAndOfMiddleBrightness)
{
    for (const char* material : materialNames) {
        SCOPED_TRACE(material);
        const LoadedImage image = texture(diffuseFile(material));
        ASSERT_EQ(image.width, 512);
        double brightness = 0.0;
        int translucent = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const uint8_t* p = image.at(x, y);
                // The mean of the three channels, from 0 to 1. The limits below correspond to
                // average bytes of about 31 and 191.
                brightness += (p[0] + p[1] + p[2]) / (3.0 * 255.0);
                translucent += p[3] != 255 ? 1 : 0;
            }
        brightness /= image.width * image.height;
        EXPECT_EQ(translucent, 0);
        EXPECT_GT(brightness, 0.12);
        EXPECT_LT(brightness, 0.75);
    }
}

// The flame pass shows the four cells of the first row; the fireball's emitter may pick any of the sixteen.
TEST_F(GeneratedImages, EveryFlameCellHoldsAFlameOnAClearGround)
{
    const LoadedImage atlas = texture("torch_flame.png");
    ASSERT_EQ(atlas.width, 256);
    // Four cells of 64 pixels fill the 256 checked above, so at() stays inside the atlas.
    const int cell = 64;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            SCOPED_TRACE("cell " + std::to_string(column) + ", " + std::to_string(row));
            int flame = 0;
            int warm = 0;
            int cornerAlpha = 0;
            int borderAlpha = 0;
            for (int y = 0; y < cell; ++y) {
                for (int x = 0; x < cell; ++x) {
                    // Cell-relative x and y are shifted to the atlas: in column 2, row 1, the
                    // point (5, 0) is pixel (133, 64).
                    const uint8_t* p = atlas.at(column * cell + x, row * cell + y);
                    // Only nearly solid pixels are judged for colour; the soft edge of a flame is
                    // left out.
                    if (p[3] > 200) {
                        ++flame;
                        // Red must be strong and at least equal to green, and green above blue.
                        // Pure yellow (255, 255, 0) passes, while white fails because its green
                        // does not exceed its blue.
                        warm += (p[0] > 200 && p[0] >= p[1] && p[1] > p[2]) ? 1 : 0;
                    }
                    // A block of 12 by 12 pixels in each corner of the cell.
                    const bool corner = (x < 12 || x >= cell - 12) && (y < 12 || y >= cell - 12);
                    if (corner)
                        cornerAlpha += p[3];
                    // The outermost ring must be clear too, or filtered sampling at a cell's edge
                    // could pick up the neighbouring flame.
                    if (x == 0 || y == 0 || x == cell - 1 || y == cell - 1)
                        borderAlpha += p[3];
                }
            }
            EXPECT_GT(flame, 150);
            // Compared with flame rather than a threshold, so a single solid pixel of the wrong
            // colour fails the cell.
            EXPECT_EQ(warm, flame) << "flame pixels are red-orange-yellow";
            // Alpha is never negative, so a sum of 0 means that every pixel counted is fully
            // clear.
            EXPECT_EQ(cornerAlpha, 0);
            EXPECT_EQ(borderAlpha, 0);
        }
    }
}

TEST_F(GeneratedImages, FlameFramesOfTheFirstRowDiffer)
{
    const LoadedImage atlas = texture("torch_flame.png");
    ASSERT_EQ(atlas.width, 256);
    for (int a = 0; a < 4; ++a) {
        // Starting b after a compares each pair of frames once and no frame with itself.
        for (int b = a + 1; b < 4; ++b) {
            // Counts pixels whose alpha differs by more than 64, so the frames must differ in
            // outline; a change of colour alone does not count.
            int changed = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    changed += std::abs(atlas.at(a * 64 + x, y)[3] - atlas.at(b * 64 + x, y)[3]) > 64 ? 1 : 0;
            EXPECT_GT(changed, 40) << "frames " << a << " and " << b;
        }
    }
}

struct SoftSprite {
    const char* file;
    // Least alpha at the centre, and whether the colour is grey.
    int centreAlpha;
    // When false, the sprite is held to the light silver rule instead.
    bool grey;
};

// Takes the generated files from GeneratedImages and adds the sprite to test as a parameter.
class EffectSprites : public GeneratedImages, public testing::WithParamInterface<SoftSprite> {};

// Sprites are drawn as camera-facing squares: solid in the middle, nothing at the rim.
TEST_P(EffectSprites, SolidCentreAndClearRim)
{
    const SoftSprite sprite = GetParam();
    const LoadedImage image = texture(sprite.file);
    // Sprites differ in size, so only loading is checked here; everyImage holds the exact sizes.
    ASSERT_GT(image.width, 0);
    const int n = image.width;
    // With an even width the centre falls between pixels, and this is the one to its lower right.
    EXPECT_GE(image.at(n / 2, n / 2)[3], sprite.centreAlpha);
    // Walks all four edges at once. Corners are added twice, which does not matter for a sum that
    // must be 0.
    int rimAlpha = 0;
    for (int i = 0; i < n; ++i)
        rimAlpha += image.at(i, 0)[3] + image.at(i, n - 1)[3] + image.at(0, i)[3] + image.at(n - 1, i)[3];
    EXPECT_EQ(rimAlpha, 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Colour is checked on clear pixels as well, since filtering can blend their colour
            // into visible neighbours. The ASSERTs stop at the first bad pixel instead of
            // reporting thousands.
            const uint8_t* p = image.at(x, y);
            if (sprite.grey)
                ASSERT_LE(std::abs(p[0] - p[2]) + std::abs(p[1] - p[2]), 12) << x << ", " << y;
            else
                ASSERT_GE(std::min({p[0], p[1], p[2]}), 150) << "silver is light: " << x << ", " << y;
        }
}

// Smoke may stay partly see-through at its centre, with alpha 120 of 255, while the glitter has to
// be almost solid.
INSTANTIATE_TEST_SUITE_P(Sprites, EffectSprites,
                         testing::Values(SoftSprite{"smoke_01.png", 120, true}, SoftSprite{"glitter_silver.png", 250, false}));

TEST_F(GeneratedImages, PortraitsAreOpaqueAndAllDifferent)
{
    const char* names[] = {"human_female_01", "human_female_02", "human_male_01", "human_male_02",
                           "human_male_03", "minotaur_female_01", "minotaur_male_01", "portrait_dead"};
    std::vector<LoadedImage> portraits;
    for (const char* name : names) {
        portraits.push_back(load(directory + "/portraits/" + name + ".png"));
        ASSERT_EQ(portraits.back().width, 128) << name;
        int translucent = 0;
        // Starts at the first alpha byte and steps from pixel to pixel.
        for (size_t i = 3; i < portraits.back().rgba.size(); i += 4)
            translucent += portraits.back().rgba[i] != 255 ? 1 : 0;
        EXPECT_EQ(translucent, 0) << name;
    }
    for (size_t a = 0; a < portraits.size(); ++a)
        for (size_t b = a + 1; b < portraits.size(); ++b) {
            // Counts bytes, not pixels, so one pixel can add up to three; alpha adds nothing
            // because it was just checked to be 255. A 128 by 128 portrait has 65536 bytes, so
            // 2000 is about 3 percent of them.
            int changed = 0;
            for (size_t i = 0; i < portraits[a].rgba.size(); ++i)
                changed += std::abs(portraits[a].rgba[i] - portraits[b].rgba[i]) > 40 ? 1 : 0;
            EXPECT_GT(changed, 2000) << names[a] << " and " << names[b];
        }
}

TEST_F(GeneratedImages, SecondRunWritesTheSameBytes)
{
    // A sibling of the first directory, so the first run's files stay in place for the comparison.
    // Both runs share one process, so state carried over from the first that changes these files
    // would show as well.
    const std::string second = makeDirectory("second");
    ASSERT_TRUE(generateTextures(second));
    ASSERT_TRUE(generatePortraits(second));
    for (const char* file : {"texture/brickwall_stone_root_dif.png", "texture/dungeon_floor_normal.png",
                             "texture/torch_flame.png", "portraits/minotaur_male_01.png"}) {
        SCOPED_TRACE(file);
        const std::vector<char> first = fileBytes(directory + "/" + file);
        // Without this, a file missing from both runs would pass as identical.
        ASSERT_FALSE(first.empty());
        EXPECT_TRUE(first == fileBytes(second + "/" + file));
    }
}
