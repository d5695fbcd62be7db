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
    // Each image has different dimensions, so a size check also proves which file was loaded. Only
    // the smoke path is kept, because the emitter is given its path by the test while the other
    // two effects are built without one.
    EffectImages()
    {
        const SDL_Color ember{200, 120, 40, 255};
        writeSolid("glitter_silver.png", 16, 16, ember);
        writeSolid("torch_flame.png", 64, 32, ember);
        smokePath = writeSolid("smoke_01.png", 8, 4, ember);
    }

    std::string smokePath;
};

// The name is stored as characters plus a length, so the string is built from both and needs no
// terminator.
std::string nameOf(const Texture& texture)
{
    return std::string(texture.name.chars, static_cast<size_t>(texture.name.length));
}

// A failed ASSERT here leaves only this helper, so the calling test carries on with its next
// check. The texture stays bound afterwards.
void expectTexture(const Texture& texture, const char* name, int width, int height)
{
    EXPECT_EQ(nameOf(texture), name);
    ASSERT_EQ(glIsTexture(texture.id), GL_TRUE);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    GLint w = 0;
    GLint h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    EXPECT_EQ(w, width) << name;
    EXPECT_EQ(h, height) << name;
}

// The buffers hold the unit quad with texture coordinates spanning `cell` from the origin, no colour.
void expectQuad(const Mesh& mesh, float cell)
{
    EXPECT_EQ(mesh.vertexCount, 4);
    EXPECT_EQ(mesh.indexCount, 6);
    EXPECT_EQ(mesh.material, nullptr);
    ASSERT_EQ(glIsBuffer(mesh.vertexBuffer), GL_TRUE);
    ASSERT_EQ(glIsBuffer(mesh.indexBuffer), GL_TRUE);
    ASSERT_EQ(glIsVertexArray(mesh.vertexArray), GL_TRUE);

    // Reads the four vertices back from the GPU, so the checks cover what was uploaded rather than
    // what the constructor computed.
    QuadVertex vertices[4];
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(vertices), vertices);
    const glm::vec4 corners[4] = {{-0.5f, -0.5f, 0.0f, 1.0f}, {0.5f, -0.5f, 0.0f, 1.0f},
                                  {0.5f, 0.5f, 0.0f, 1.0f}, {-0.5f, 0.5f, 0.0f, 1.0f}};
    // Texture v runs against y: the bottom corners get v = cell and the top ones v = 0. With cell
    // 0.25 the bottom left is (0, 0.25) and the top right is (0.25, 0).
    const glm::vec2 uvs[4] = {{0.0f, cell}, {cell, cell}, {cell, 0.0f}, {0.0f, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(vertices[i].position, corners[i]) << "vertex " << i;
        EXPECT_EQ(vertices[i].color, glm::vec4(0.0f, 0.0f, 0.0f, 0.0f)) << "vertex " << i;
        EXPECT_EQ(vertices[i].uv, uvs[i]) << "vertex " << i << " cell " << cell;
    }

    uint32_t indices[6] = {};
    // The element buffer binding belongs to the bound vertex array. Binding the mesh's own array
    // first keeps the next call from changing another object, and unbinding it at the end protects
    // the mesh from later binds.
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, sizeof(indices), indices);
    const uint32_t expected[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(indices[i], expected[i]) << "index " << i;
    glBindVertexArray(0);
    // OpenGL keeps an error until it is queried, so this also catches one raised earlier, for
    // instance while the effect was constructed.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}

class EffectConstruction : public GlTest {
};

TEST_F(EffectConstruction, EmitterQuadCoversOneAtlasCell)
{
    EffectImages images;
    struct Case {
        float divisions;
        float cell;
    };
    // The cell is the reciprocal of the divisions, as in 1 / 4 = 0.25. These values are exact in
    // binary, so the texture coordinates can be compared with plain equality.
    const Case cases[] = {{1.0f, 1.0f}, {4.0f, 0.25f}, {2.0f, 0.5f}};
    for (const Case& c : cases) {
        ParticleEmitter emitter(images.smokePath.c_str(), c.divisions);
        EXPECT_EQ(emitter.atlasDivisions, c.divisions);
        ASSERT_NE(emitter.texture, nullptr);
        ASSERT_NE(emitter.quadMesh, nullptr);
        // The expected name is the fixed "emitter", not one taken from the file, so the 8 x 4 size
        // is what identifies the smoke image.
        expectTexture(*emitter.texture, "emitter", 8, 4);
        expectQuad(*emitter.quadMesh, c.cell);
        EXPECT_TRUE(emitter.particles.empty());
        EXPECT_EQ(emitter.clock, 0.0f);
        EXPECT_EQ(emitter.transparency, 1.0f);
        EXPECT_EQ(emitter.minSize, glm::vec2(0.0f, 0.0f));
        EXPECT_EQ(emitter.maxSize, glm::vec2(0.0f, 0.0f));
        EXPECT_EQ(emitter.position, glm::vec3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(emitter.spread, glm::vec3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(emitter.drift, glm::vec3(0.0f, 0.0f, 0.0f));
    }
}

TEST_F(EffectConstruction, GlitterShowsItsWholeImage)
{
    EffectImages images;
    std::unique_ptr<GlitterEffect> made = images.makeInside<GlitterEffect>();
    GlitterEffect& glitter = *made;
    ASSERT_NE(glitter.texture, nullptr);
    ASSERT_NE(glitter.quadMesh, nullptr);
    expectTexture(*glitter.texture, "glitter_silver", 16, 16);
    expectQuad(*glitter.quadMesh, 1.0f);
    EXPECT_FALSE(glitter.active);
    EXPECT_TRUE(glitter.particles.empty());

    glitter.placeAt(0.0f, 1.0f, 0.8f);
    ASSERT_EQ(glitter.particles.size(), 1u);
    // The particle carries the vertex array id of the effect's own quad, which shows that placing
    // one creates no new geometry.
    EXPECT_EQ(glitter.particles[0].mesh.vertexArray, glitter.quadMesh->vertexArray);
    EXPECT_EQ(glitter.particles[0].mesh.indexCount, 6);
}

TEST_F(EffectConstruction, TorchFlamesShowOneCellOfTheFirstRow)
{
    EffectImages images;
    std::unique_ptr<TorchFlames> made = images.makeInside<TorchFlames>();
    TorchFlames& torch = *made;
    ASSERT_NE(torch.texture, nullptr);
    ASSERT_NE(torch.quadMesh, nullptr);
    expectTexture(*torch.texture, "torch_flame", 64, 32);
    // A quarter in each direction of the 64 x 32 image is a cell of 16 x 8 texels, starting at the
    // corner where both coordinates are 0.
    expectQuad(*torch.quadMesh, 0.25f);
    EXPECT_TRUE(torch.flames.empty());
    EXPECT_EQ(torch.respawnPoint, glm::vec3(0.0f, 0.0f, 0.0f));

    torch.addFlame(4.1f, 2.0f, 15.0f);
    ASSERT_EQ(torch.flames.size(), 1u);
    // Matching buffer ids show that a flame draws the effect's quad and has no buffers of its own.
    EXPECT_EQ(torch.flames[0].mesh.vertexBuffer, torch.quadMesh->vertexBuffer);
    EXPECT_EQ(torch.flames[0].mesh.indexBuffer, torch.quadMesh->indexBuffer);
}
