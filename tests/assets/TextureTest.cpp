// Textures and materials uploaded from SDL surfaces of several layouts and read back from real GL.
#include "assets/Material.h"
#include "assets/MaterialImages.h"
#include "assets/Texture.h"
#include "support/GlTest.h"

#include <GL/glew.h>
#include <SDL.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Rgba = std::array<uint8_t, 4>;

// A 3 x 2 picture in which every pixel and every channel differs.
const std::vector<Rgba> sample = {
    {255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {10, 20, 30, 40}, {200, 150, 100, 50}, {1, 2, 3, 255},
};
// The product of both sizes must equal the number of pixels in sample, since surfaceOf indexes it
// as y * width + x with no bounds check. At a width of 3 a 24-bit row holds 9 bytes, not a
// multiple of four, so that layout also exercises row padding.
constexpr int sampleWidth = 3;
constexpr int sampleHeight = 2;

// Gives null when SDL cannot make the surface, with the reason left in SDL_GetError. Otherwise the
// caller owns the result; the tests hand it to a MaterialImages and let release() dispose of it.
SDL_Surface* surfaceOf(Uint32 format, const std::vector<Rgba>& pixels, int width, int height)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    if (surface == nullptr)
        return nullptr;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba& p = pixels[static_cast<size_t>(y) * width + x];
            // Packs the four channels into the surface's own layout: a format without alpha drops
            // p[3], and a 4-bit channel keeps only its high bits.
            const Uint32 value = SDL_MapRGBA(surface->format, p[0], p[1], p[2], p[3]);
            // Rows are stepped by pitch, in bytes, because SDL may pad them beyond width times the
            // pixel size.
            auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
            // Copies just the bytes one pixel takes, 2 for RGBA4444 and 3 for the 24-bit formats.
            // On a little-endian machine these are the low bytes of value, where the packed pixel
            // lies.
            std::memcpy(row + x * surface->format->BytesPerPixel, &value, surface->format->BytesPerPixel);
        }
    }
    return surface;
}

// Reads level 0 back as RGBA bytes and leaves id bound, so a test that asks which texture
// createTexture left bound must do so before calling this.
std::vector<Rgba> readTexture(GLuint id, int width, int height)
{
    std::vector<Rgba> pixels(static_cast<size_t>(width) * height);
    glBindTexture(GL_TEXTURE_2D, id);
    // Keeps the rows tight, as the vector has no room for padding: at an alignment of 8, the
    // 12-byte rows of sample would start 16 bytes apart and end at byte 28 of 24.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

GLint levelParameter(GLuint id, GLenum name)
{
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, id);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, name, &value);
    return value;
}

// Works on its own copy, so the caller's pixels stay as they were. {0, 0, 255, 0} becomes {0, 0,
// 255, 255}, which is what a layout without alpha must read back as.
std::vector<Rgba> opaque(std::vector<Rgba> pixels)
{
    for (Rgba& p : pixels)
        p[3] = 255;
    return pixels;
}

} // namespace

using Textures = GlTest;

TEST_F(Textures, EverySurfaceLayoutReadsBackAsItsColours)
{
    struct Case {
        const char* what;
        Uint32 format;
        bool keepsAlpha;
    };
    const Case cases[] = {
        {"red first, red mask 0x000000FF", SDL_PIXELFORMAT_RGBA32, true},
        {"blue first", SDL_PIXELFORMAT_BGRA32, true},
        {"red first with a padding byte, converted", SDL_PIXELFORMAT_XBGR8888, false},
        {"blue first with a padding byte, converted", SDL_PIXELFORMAT_XRGB8888, false},
        {"alpha first, converted", SDL_PIXELFORMAT_ARGB32, true},
        {"24 bits, converted", SDL_PIXELFORMAT_RGB24, false},
        {"24 bits blue first, converted", SDL_PIXELFORMAT_BGR24, false},
        {"16 bits with alpha, converted", SDL_PIXELFORMAT_RGBA4444, true},
    };
    for (const Case& c : cases) {
        std::vector<Rgba> pixels = sample;
        // Four bits per channel keep only the high nibble; values of the form 0x11 * n survive exactly.
        if (c.format == SDL_PIXELFORMAT_RGBA4444) {
            // For example 200 is 0xC8, whose high nibble 0xC gives 0xCC, or 204; 10 has a high
            // nibble of 0 and becomes 0.
            for (Rgba& p : pixels)
                for (uint8_t& v : p)
                    v = static_cast<uint8_t>((v >> 4) * 0x11);
        }
        MaterialImages images;
        images.diffuse = surfaceOf(c.format, pixels, sampleWidth, sampleHeight);
        ASSERT_NE(images.diffuse, nullptr) << c.what << ": " << SDL_GetError();
        const std::unique_ptr<Texture> texture = createTexture(images);
        // The surface goes before the texture is read, so the checks below see only what GL holds.
        images.release();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.what;
        // Layouts without alpha are stored with an alpha channel too, so the read-back below can
        // compare all four channels.
        EXPECT_EQ(levelParameter(texture->id.get(), GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA8) << c.what;
        EXPECT_EQ(levelParameter(texture->id.get(), GL_TEXTURE_WIDTH), sampleWidth) << c.what;
        EXPECT_EQ(levelParameter(texture->id.get(), GL_TEXTURE_HEIGHT), sampleHeight) << c.what;
        const std::vector<Rgba> expected = c.keepsAlpha ? pixels : opaque(pixels);
        EXPECT_EQ(readTexture(texture->id.get(), sampleWidth, sampleHeight), expected) << c.what;
    }
}

// Rows padded beyond width x 4 bytes, as a surface made over foreign memory may be.
TEST_F(Textures, PaddedRowsAreUploadedRowByRow)
{
    // 12 bytes of pixels and 8 of filler make 20. Were the rows taken as tight, the second would
    // start at byte 12 and show two pixels of 0xEE before {10, 20, 30, 40}.
    constexpr int pitch = sampleWidth * 4 + 8;
    std::vector<uint8_t> memory(static_cast<size_t>(pitch) * sampleHeight, 0xEE);
    for (int y = 0; y < sampleHeight; ++y)
        for (int x = 0; x < sampleWidth; ++x)
            std::memcpy(&memory[y * pitch + x * 4], sample[y * sampleWidth + x].data(), 4);
    MaterialImages images;
    // The surface only borrows memory, which must therefore outlive it; releasing the surface does
    // not free the pixels.
    images.diffuse =
        SDL_CreateRGBSurfaceWithFormatFrom(memory.data(), sampleWidth, sampleHeight, 32, pitch, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(images.diffuse, nullptr);
    const std::unique_ptr<Texture> texture = createTexture(images);
    images.release();
    EXPECT_EQ(readTexture(texture->id.get(), sampleWidth, sampleHeight), sample);
    // Starts at -1 so that a failed query cannot pass for the expected 0. The row length is state
    // of the context, and a value left behind would skew later uploads from other code.
    GLint rowLength = -1;
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    EXPECT_EQ(rowLength, 0);
}

TEST_F(Textures, LinearClampedWithoutMipmapsAndLeftBound)
{
    MaterialImages images;
    images.diffuse = surfaceOf(SDL_PIXELFORMAT_RGBA32, sample, sampleWidth, sampleHeight);
    const std::unique_ptr<Texture> texture = createTexture(images);
    images.release();
    GLint bound = 0;
    // Asked before anything else binds a texture; the parameter queries below also rely on this
    // binding, as they name no texture.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), texture->id.get());
    const std::pair<GLenum, GLint> parameters[] = {
        {GL_TEXTURE_MIN_FILTER, GL_LINEAR},
        {GL_TEXTURE_MAG_FILTER, GL_LINEAR},
        {GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE},
        {GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE},
    };
    for (const auto& [name, expected] : parameters) {
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        EXPECT_EQ(value, expected) << "parameter 0x" << std::hex << name;
    }
    // Level 1 would exist only if mipmaps had been made.
    GLint levelOneWidth = -1;
    // GL reports a width of 0 for a level that was never defined.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &levelOneWidth);
    EXPECT_EQ(levelOneWidth, 0);
}

TEST_F(Textures, SingleTexturesAreNamedFontWhateverTheirImagesAreCalled)
{
    const char portrait[] = "portrait";
    for (const ResourceName given : {ResourceName{8, portrait}, ResourceName{}}) {
        MaterialImages images;
        images.name = given;
        images.diffuse = surfaceOf(SDL_PIXELFORMAT_RGBA32, sample, sampleWidth, sampleHeight);
        const std::unique_ptr<Texture> texture = createTexture(images);
        images.release();
        // Asserted, not just expected, because the next line reads four characters by count.
        ASSERT_EQ(texture->name.length, 4);
        EXPECT_EQ(std::string(texture->name.chars, 4), "Font");
    }
}

TEST_F(Textures, MaterialTakesItsNameAndEachImageInItsField)
{
    const char name[] = "cobble";
    MaterialImages images;
    images.name = ResourceName{6, name};
    // Three different colours in three layouts, so images swapped between the fields would show up
    // in the read-back.
    images.diffuse = surfaceOf(SDL_PIXELFORMAT_RGBA32, {{255, 0, 0, 255}}, 1, 1);
    images.normal = surfaceOf(SDL_PIXELFORMAT_BGRA32, {{128, 128, 255, 255}}, 1, 1);
    images.specular = surfaceOf(SDL_PIXELFORMAT_RGB24, {{60, 60, 60, 255}}, 1, 1);
    const std::unique_ptr<Material> material = createMaterial(images);
    images.release();
    EXPECT_EQ(images.diffuse, nullptr);
    // Compares pointers, not text: the material refers to the caller's characters, so they must
    // live as long as its name is used.
    EXPECT_EQ(material->name.chars, name);
    EXPECT_EQ(material->name.length, 6);
    EXPECT_EQ(readTexture(material->id.get(), 1, 1), (std::vector<Rgba>{{255, 0, 0, 255}}));
    EXPECT_EQ(readTexture(material->normal.get(), 1, 1), (std::vector<Rgba>{{128, 128, 255, 255}}));
    EXPECT_EQ(readTexture(material->specular.get(), 1, 1), (std::vector<Rgba>{{60, 60, 60, 255}}));
    // Seen as a Texture, a material shows its diffuse picture.
    const Texture* asTexture = material.get();
    // Would fail if Material had an id of its own hiding the one in Texture.
    EXPECT_EQ(asTexture->id.get(), material->id.get());
}
