// The glyph quads that the font builds on the GPU: one shared quad, each glyph's uv and model matrices.
#include "assets/QuadVertex.h"
#include "gui/BitmapFont.h"
#include "support/GlTest.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using GlyphMeshTest = GlTest;

// Drops z and w without dividing by w, which suits matrices that only scale and move.
glm::vec2 mapped(const glm::mat4& matrix, float x, float y)
{
    const glm::vec4 p = matrix * glm::vec4(x, y, 0.0f, 1.0f);
    return {p.x, p.y};
}

TEST_F(GlyphMeshTest, BaseQuadSpansTheUnitSquareWithVZeroAtItsTop)
{
    // No list for laid-out text is given, as these tests build the meshes but never lay out a
    // text.
    BitmapFont font(nullptr);
    font.loadDescription();
    // An empty texture is enough, since only its address is compared. It is set before the meshes
    // are built because they point to it as their material.
    font.texture = std::make_unique<Texture>();
    font.buildGlyphMeshes();
    ASSERT_NE(font.baseQuad, nullptr);
    EXPECT_EQ(font.baseQuad->indexCount, 6);
    EXPECT_EQ(font.emptyQuad.geometry, font.baseQuad.get());
    EXPECT_EQ(font.emptyQuad.material, font.texture.get());

    // Read back from the buffer, so the check covers what reached the GPU.
    std::array<QuadVertex, 4> vertices;
    glBindBuffer(GL_ARRAY_BUFFER, font.baseQuad->vertexBuffer.get());
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(vertices), vertices.data());
    const glm::vec4 positions[4] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}};
    // In vertex order, starting at the lower left: v is 1 where y is 0, and 0 where y is 1.
    const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(vertices[v].position, positions[v]) << "vertex " << v;
        EXPECT_EQ(vertices[v].color, glm::vec4(0.0f)) << "vertex " << v;
        EXPECT_EQ(vertices[v].uv, uvs[v]) << "vertex " << v;
    }
}

// A small description written by the test, so that the atlas and screen arithmetic is plain.
TEST_F(GlyphMeshTest, EachGlyphMapsTheQuadOntoItsRectAndItsPixelSize)
{
    // The process id keeps test runs going on at the same time from sharing the file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("dungeon_glyph_meshes_" + std::to_string(getpid()) + ".xml");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the font reads the file.
    std::ofstream(path) << "<font><description size=\"17\"/><texture width=\"256\" height=\"128\"/><chars>"
                           "<char id=\"D\" advance=\"12\" offset=\"1 -4\" rect=\"64 32 11 13\"/>"
                           "<char id=\"!\" advance=\"6\" offset=\"1 -4\" rect=\"4 2 4 13\"/>"
                           "<char id=\"D\" advance=\"3\" offset=\"0 0\" rect=\"128 64 8 8\"/>"
                           "</chars></font>";
    BitmapFont font(nullptr);
    font.loadDescription(path.c_str());
    // Removed before the first check, so a failing one leaves no file behind.
    std::filesystem::remove(path);
    font.texture = std::make_unique<Texture>();
    font.buildGlyphMeshes();

    struct Case {
        char c;
        float x, y, w, h;
    };
    // Of the two "D"s the later one is found, and its rect gives the quad.
    for (const Case& c : {Case{'D', 128, 64, 8, 8}, Case{'!', 4, 2, 4, 13}}) {
        SCOPED_TRACE(std::string("glyph '") + c.c + "'");
        // Slots start at the space, code 32: '!' is 33 and lies in slot 1, 'D' is 68 and lies in
        // slot 36.
        const Mesh& mesh = font.glyphMeshes[static_cast<size_t>(c.c - 32)];
        EXPECT_EQ(mesh.geometry, font.baseQuad.get());
        EXPECT_EQ(mesh.material, font.texture.get());
        // For the later 'D' the uv runs from 128 / 256 = 0.5 and 64 / 128 = 0.5 to 136 / 256 =
        // 0.53125 and 72 / 128 = 0.5625.
        const glm::vec2 topLeftTexel = mapped(mesh.uvMatrix, 0.0f, 0.0f);
        const glm::vec2 bottomRightTexel = mapped(mesh.uvMatrix, 1.0f, 1.0f);
        EXPECT_FLOAT_EQ(topLeftTexel.x, c.x / 256.0f);
        EXPECT_FLOAT_EQ(topLeftTexel.y, c.y / 128.0f);
        EXPECT_FLOAT_EQ(bottomRightTexel.x, (c.x + c.w) / 256.0f);
        EXPECT_FLOAT_EQ(bottomRightTexel.y, (c.y + c.h) / 128.0f);
        EXPECT_EQ(mapped(mesh.modelMatrix, 0.0f, 0.0f), glm::vec2(0.0f));
        // Device coordinates span two units, so a pixel of a 1280 by 800 window is 1/640 wide and
        // 1/400 high: the 8 pixel 'D' becomes 0.0125 by 0.02.
        const glm::vec2 corner = mapped(mesh.modelMatrix, 1.0f, 1.0f);
        EXPECT_FLOAT_EQ(corner.x, c.w / 640.0f);
        EXPECT_FLOAT_EQ(corner.y, c.h / 400.0f);
    }
    // A character the description leaves out keeps the empty mesh.
    EXPECT_EQ(font.glyphMeshes['A' - 32].geometry, nullptr);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}
