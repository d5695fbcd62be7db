// What the effects' constructors put on the GPU: the named texture and the quad of one atlas cell.
#include "assets/QuadVertex.h"
#include "particles/GlitterEffect.h"
#include "particles/ParticleEmitter.h"
#include "particles/TorchFlames.h"
#include "support/GlTest.h"
#include "ScratchImages.h"

#include <string>

namespace {

// The three effect images, in sizes of their own so that each upload can be told apart.
class EffectImages : public ScratchImages {
public:
    EffectImages()
    {
        const SDL_Color ember{200, 120, 40, 255};
        writeSolid("glitter_silver.png", 16, 16, ember);
        writeSolid("torch_flame.png", 64, 32, ember);
        smokePath = writeSolid("smoke_01.png", 8, 4, ember);
    }

    // Kept because an emitter is given its image by path, whereas the other two effects find
    // theirs by name inside the directory.
    std::string smokePath;
};

// The name is a pointer with a length, so the string is built from both and does not depend on a
// terminating zero.
std::string nameOf(const Texture& texture)
{
    return std::string(texture.name.chars, static_cast<size_t>(texture.name.length));
}

// Looks at the GL object itself, not at sizes noted on the CPU side. A failed ASSERT leaves only
// this helper, so the calling test goes on with its other checks.
void expectTexture(const Texture& texture, const char* name, int width, int height)
{
    EXPECT_EQ(nameOf(texture), name);
    ASSERT_EQ(glIsTexture(texture.id.get()), GL_TRUE);
    // The size queries below answer for the texture bound to this target; the binding is left in
    // place afterwards.
    glBindTexture(GL_TEXTURE_2D, texture.id.get());
    GLint w = 0;
    GLint h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    EXPECT_EQ(w, width) << name;
    EXPECT_EQ(h, height) << name;
}

// The buffers hold the unit quad with texture coordinates spanning `cell` from the origin, no colour.
void expectQuad(const MeshGeometry& quad, float cell)
{
    EXPECT_EQ(quad.vertexCount, 4);
    EXPECT_EQ(quad.indexCount, 6);
    ASSERT_EQ(glIsBuffer(quad.vertexBuffer.get()), GL_TRUE);
    ASSERT_EQ(glIsBuffer(quad.indexBuffer.get()), GL_TRUE);
    ASSERT_EQ(glIsVertexArray(quad.vertexArray.get()), GL_TRUE);

    // The data is read back from the buffers, so a wrong upload shows as well as wrong source
    // values.
    QuadVertex vertices[4];
    glBindBuffer(GL_ARRAY_BUFFER, quad.vertexBuffer.get());
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(vertices), vertices);
    const glm::vec4 corners[4] = {{-0.5f, -0.5f, 0.0f, 1.0f}, {0.5f, -0.5f, 0.0f, 1.0f},
                                  {0.5f, 0.5f, 0.0f, 1.0f}, {-0.5f, 0.5f, 0.0f, 1.0f}};
    // Vertices run from the bottom left round to the top left, and v grows downwards. With a cell
    // of 0.25 the bottom right corner gets (0.25, 0.25) and the top left (0, 0), so the quad shows
    // the atlas's first cell upright.
    const glm::vec2 uvs[4] = {{0.0f, cell}, {cell, cell}, {cell, 0.0f}, {0.0f, 0.0f}};
    // Exact comparison works here because 0.5, 0.25 and 1 have exact float values.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(vertices[i].position, corners[i]) << "vertex " << i;
        EXPECT_EQ(vertices[i].color, glm::vec4(0.0f, 0.0f, 0.0f, 0.0f)) << "vertex " << i;
        EXPECT_EQ(vertices[i].uv, uvs[i]) << "vertex " << i << " cell " << cell;
    }

    uint32_t indices[6] = {};
    // The element buffer binding belongs to the bound vertex array, so the quad's own array is
    // bound first; otherwise the next bind would alter another array's state.
    glBindVertexArray(quad.vertexArray.get());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quad.indexBuffer.get());
    glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, sizeof(indices), indices);
    const uint32_t expected[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(indices[i], expected[i]) << "index " << i;
    glBindVertexArray(0);
    // Picks up an error raised by any of the GL calls above, which report nothing themselves.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}

class EffectConstruction : public GlTest {
};

TEST_F(EffectConstruction, EmitterQuadCoversOneAtlasCell)
{
    EffectImages images;
    // The cell is one over the divisions: 4 divisions give 0.25 of the image along each side.
    struct Case {
        float divisions;
        float cell;
    };
    const Case cases[] = {{1.0f, 1.0f}, {4.0f, 0.25f}, {2.0f, 0.5f}};
    for (const Case& c : cases) {
        ParticleEmitter emitter(images.smokePath.c_str(), c.divisions);
        EXPECT_EQ(emitter.atlasDivisions, c.divisions);
        ASSERT_NE(emitter.picture.texture, nullptr);
        ASSERT_NE(emitter.picture.quad, nullptr);
        // The texture is called "emitter" whatever file it came from, unlike the other two
        // effects, whose textures bear the file's name without its ending.
        expectTexture(*emitter.picture.texture, "emitter", 8, 4);
        expectQuad(*emitter.picture.quad, c.cell);
        EXPECT_TRUE(emitter.particles.empty());
        EXPECT_EQ(emitter.clock, 0.0f);
        EXPECT_EQ(emitter.transparency, 1.0f);
        EXPECT_EQ(emitter.minSize, glm::vec2(0.0f, 0.0f));
        EXPECT_EQ(emitter.maxSize, glm::vec2(0.0f, 0.0f));
        EXPECT_EQ(emitter.position, glm::vec3(0.0f, 0.0f, 0.0f));
        // With no spread by default, particles of an emitter that sets only its position appear
        // exactly there.
        EXPECT_EQ(emitter.spread, glm::vec3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(emitter.drift, glm::vec3(0.0f, 0.0f, 0.0f));
    }
}

TEST_F(EffectConstruction, GlitterShowsItsWholeImage)
{
    EffectImages images;
    std::unique_ptr<GlitterEffect> made = images.makeInside<GlitterEffect>();
    GlitterEffect& glitter = *made;
    ASSERT_NE(glitter.picture.texture, nullptr);
    ASSERT_NE(glitter.picture.quad, nullptr);
    expectTexture(*glitter.picture.texture, "glitter_silver", 16, 16);
    // A cell of 1 spans the full image, so glitter has no atlas.
    expectQuad(*glitter.picture.quad, 1.0f);
    EXPECT_FALSE(glitter.active);
    EXPECT_TRUE(glitter.particles.empty());
}

TEST_F(EffectConstruction, TorchFlamesShowOneCellOfTheFirstRow)
{
    EffectImages images;
    std::unique_ptr<TorchFlames> made = images.makeInside<TorchFlames>();
    TorchFlames& torch = *made;
    ASSERT_NE(torch.picture.texture, nullptr);
    ASSERT_NE(torch.picture.quad, nullptr);
    expectTexture(*torch.picture.texture, "torch_flame", 64, 32);
    // A quarter along both sides: on this 64 x 32 image one cell is 16 x 8 pixels.
    expectQuad(*torch.picture.quad, 0.25f);
    EXPECT_TRUE(torch.flames.empty());
    EXPECT_EQ(torch.respawnPoint, glm::vec3(0.0f, 0.0f, 0.0f));
}

// An effect owns what it shows: the picture goes with it, whether it loaded the picture or was handed it.
TEST_F(EffectConstruction, EffectTakesItsPictureAlongWhenItGoes)
{
    EffectImages images;
    std::unique_ptr<TorchFlames> loaded = images.makeInside<TorchFlames>();
    BillboardPicture handed = loadBillboardPicture(images.smokePath.c_str(), ResourceName{}, 1.0f);
    // The GL names are copied out as plain numbers while their owners still exist, since the
    // pictures cannot be asked once they are moved from or destroyed. Entries 0 and 1 belong to
    // the loaded picture, 2 and 3 to the handed one.
    const GLuint names[] = {loaded->picture.texture->id.get(), loaded->picture.quad->vertexBuffer.get(),
                            handed.texture->id.get(), handed.quad->vertexBuffer.get()};
    const GLuint arrays[] = {loaded->picture.quad->vertexArray.get(), handed.quad->vertexArray.get()};
    {
        // The picture moves into the emitter, and the inner scope ends the emitter's life before
        // the checks below.
        const ParticleEmitter emitter(std::move(handed), 1.0f);
        // Shows that handing the picture over did not delete the texture; it has to go with the
        // emitter, not earlier.
        EXPECT_EQ(glIsTexture(names[2]), GL_TRUE);
    }
    loaded.reset();
    EXPECT_EQ(glIsTexture(names[0]), GL_FALSE);
    EXPECT_EQ(glIsBuffer(names[1]), GL_FALSE);
    EXPECT_EQ(glIsTexture(names[2]), GL_FALSE);
    EXPECT_EQ(glIsBuffer(names[3]), GL_FALSE);
    for (GLuint array : arrays)
        EXPECT_EQ(glIsVertexArray(array), GL_FALSE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
