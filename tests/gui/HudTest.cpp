// The HUD's portraits and coloured quads on the GPU, and the rectangles its factory makes.
#include "support/BuildPaths.h"
#include "assets/QuadVertex.h"
#include "gui/Hud.h"
#include "gui/Rectangle.h"
#include "picture/PngWriter.h"
#include "support/GlTest.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// The order matters: it is the order expected in the HUD's list, and a name's index also sets the
// red value of its picture.
const char* const portraitNames[8] = {"human_female_01", "human_female_02", "human_male_01",      "human_male_02",
                                      "human_male_03",   "minotaur_female_01", "minotaur_male_01", "portrait_dead"};

// A portrait whose red channel tells which file it came from.
void writePortrait(const std::filesystem::path& path, int index)
{
    Picture portrait(4, 4);
    for (size_t i = 0; i < portrait.rgba.size(); i += 4) {
        // Runs from 20 for the first portrait to 160 for the eighth, so each value is distinct and
        // fits a byte.
        portrait.rgba[i] = static_cast<uint8_t>(20 + 20 * index);
        portrait.rgba[i + 1] = 7;
        portrait.rgba[i + 2] = 9;
        portrait.rgba[i + 3] = 255;
    }
    // A failed ASSERT returns from this function only, so the caller goes on with the next
    // portrait. It also needs a function returning void, which a constructor is not.
    ASSERT_TRUE(writePng(portrait, path.string())) << path;
}

// A run tree of its own holding the portraits, entered for the test and left again afterwards. It lies in the
// build tree, as the child of a death test ends without removing it.
class PortraitTree {
public:
    // Writes the first portraitCount names of the table, so 7 leaves out just the last one. The
    // count must not exceed the 8 names.
    explicit PortraitTree(int portraitCount)
        : previous(std::filesystem::current_path()),
          root(std::filesystem::path(DUNGEON_RUN_DIR) / ".." / "test-trees" / ("hud_" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(root / "assets/portraits");
        for (int i = 0; i < portraitCount; ++i)
            writePortrait(root / "assets/portraits" / (std::string(portraitNames[i]) + ".png"), i);
        // From here on relative asset paths resolve inside this tree.
        std::filesystem::current_path(root);
    }

    ~PortraitTree()
    {
        // The directory is left before it is removed, so the process never stands in a deleted one
        // and later tests find the old working directory.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(root);
    }

private:
    std::filesystem::path previous;
    std::filesystem::path root;
};

// Needs the GL context current and a geometry of at least four vertices. It leaves the mesh's
// vertex buffer bound.
std::array<QuadVertex, 4> readVertices(const Mesh& mesh)
{
    std::array<QuadVertex, 4> vertices;
    glBindBuffer(GL_ARRAY_BUFFER, mesh.geometry->vertexBuffer.get());
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(vertices), vertices.data());
    return vertices;
}

using HudTest = GlTest;

TEST_F(HudTest, PortraitsLoadInTableOrderWithTheirNames)
{
    gui::Hud hud;
    {
        // The tree lives only while the assets load. The checks below then work on what the HUD
        // holds, with the files already gone.
        PortraitTree tree(8);
        hud.loadAssets();
    }
    ASSERT_EQ(hud.portraits.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(portraitNames[i]);
        const Texture* portrait = hud.portraits[i];
        ASSERT_NE(portrait, nullptr);
        EXPECT_EQ(std::string(portrait->name.chars, portrait->name.length), portraitNames[i]);
        // Exactly one 4 by 4 RGBA picture. glGetTexImage writes the whole level, so a larger
        // portrait would overrun it.
        std::array<uint8_t, 4 * 4 * 4> texels{};
        glBindTexture(GL_TEXTURE_2D, portrait->id.get());
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        // Red tells which file landed in this slot: the portrait at index 3 must show 80.
        EXPECT_EQ(texels[0], 20 + 20 * i);
        EXPECT_EQ(texels[1], 7);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Enters no tree of its own, so the portraits come from the working directory and must have been
// generated there. Their content isn't known here, hence only the count, the names at both ends
// and a size above zero are checked.
TEST_F(HudTest, GeneratedPortraitsLoadFromTheRunTree)
{
    gui::Hud hud;
    hud.loadAssets();
    ASSERT_EQ(hud.portraits.size(), 8u);
    EXPECT_EQ(std::string(hud.portraits.front()->name.chars, hud.portraits.front()->name.length), "human_female_01");
    EXPECT_EQ(std::string(hud.portraits.back()->name.chars, hud.portraits.back()->name.length), "portrait_dead");
    for (const Texture* portrait : hud.portraits) {
        GLint width = 0, height = 0;
        glBindTexture(GL_TEXTURE_2D, portrait->id.get());
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        EXPECT_GT(width, 0);
        EXPECT_GT(height, 0);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(HudTest, FourUnitQuadsInTheirColours)
{
    gui::Hud hud;
    {
        PortraitTree tree(8);
        hud.loadAssets();
    }
    struct Expected {
        const Mesh* quad;
        glm::vec4 color;
    };
    const Expected quads[] = {
        {hud.blankQuad, {0.0f, 0.0f, 0.0f, 0.0f}},
        {hud.shadeQuad, {0.0f, 0.0f, 0.0f, 0.8f}},
        {hud.redQuad, {196.0f / 255.0f, 30.0f / 255.0f, 30.0f / 255.0f, 1.0f}},
        {hud.yellowQuad, {250.0f / 255.0f, 250.0f / 255.0f, 40.0f / 255.0f, 1.0f}},
    };
    // These quads start at the top left and go round clockwise, with v 0 at the top.
    const glm::vec4 positions[4] = {{0, 1, 0, 1}, {1, 1, 0, 1}, {1, 0, 0, 1}, {0, 0, 0, 1}};
    const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Expected& expected : quads) {
        ASSERT_NE(expected.quad, nullptr);
        EXPECT_EQ(expected.quad->geometry->indexCount, 6);
        const std::array<QuadVertex, 4> vertices = readVertices(*expected.quad);
        for (int v = 0; v < 4; ++v) {
            EXPECT_EQ(vertices[v].position, positions[v]) << "vertex " << v;
            EXPECT_EQ(vertices[v].uv, uvs[v]) << "vertex " << v;
            EXPECT_EQ(vertices[v].color, expected.color) << "vertex " << v;
        }
        std::array<uint32_t, 6> indices{};
        // The index buffer binding belongs to the vertex array, so binding the array is what
        // selects the buffer to read. Unbinding it afterwards keeps later index buffer bindings
        // from changing this quad.
        glBindVertexArray(expected.quad->geometry->vertexArray.get());
        glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, sizeof(indices), indices.data());
        glBindVertexArray(0);
        // Two triangles that share the diagonal from vertex 0 at the top left to vertex 2 at the
        // bottom right.
        EXPECT_EQ(indices, (std::array<uint32_t, 6>{0, 1, 2, 0, 2, 3}));
    }
    // Four quads of their own, not one buffer rewritten.
    EXPECT_NE(hud.blankQuad->geometry, hud.shadeQuad->geometry);
    EXPECT_NE(hud.redQuad->geometry, hud.yellowQuad->geometry);
}

TEST_F(HudTest, FullScreenRectangleIsAnUntexturedCopyOfTheShadeQuad)
{
    gui::Hud hud;
    {
        PortraitTree tree(8);
        hud.loadAssets();
    }
    // A copy by value, kept to show at the end that the HUD's own quad was not changed through the
    // rectangle.
    const Mesh shadeBefore = *hud.shadeQuad;
    const std::unique_ptr<gui::Rectangle> rectangle = hud.createRectangle(-1.0f, -1.0f, 2.0f, 2.0f);
    EXPECT_FALSE(rectangle->isTextured());
    EXPECT_TRUE(rectangle->isVisible());
    Mesh* mesh = rectangle->getMesh();
    ASSERT_NE(mesh, hud.shadeQuad);
    // The geometry is shared and only the record around it is copied, so the rectangle shows the
    // shade colour stored in the vertices.
    EXPECT_EQ(mesh->geometry, hud.shadeQuad->geometry);
    EXPECT_EQ(readVertices(*mesh)[0].color, glm::vec4(0.0f, 0.0f, 0.0f, 0.8f));
    EXPECT_EQ(mesh->modelMatrix * glm::vec4(0, 0, 0, 1), glm::vec4(-1, -1, 1, 1));
    // Position plus size: -1 + 2 = 1 on both axes, at depth 1. No updateTransform was called here,
    // so the factory has already placed the quad.
    EXPECT_EQ(mesh->modelMatrix * glm::vec4(1, 1, 0, 1), glm::vec4(1, 1, 1, 1));

    rectangle->setTexture(hud.portraits[3]);
    // Moves the rectangle away from its first place, so a matrix shared with the shade quad would
    // show up below.
    rectangle->setPosition(0.5f, 0.5f);
    rectangle->updateTransform();
    EXPECT_EQ(mesh->material, hud.portraits[3]);
    EXPECT_EQ(hud.shadeQuad->material, shadeBefore.material);
    EXPECT_EQ(hud.shadeQuad->modelMatrix, shadeBefore.modelMatrix);
}

TEST_F(HudTest, MissingPortraitEndsTheRunWithTheImageError)
{
    // The block runs in a child process, so the exit ends that child and not the test run. Death
    // tests match only what goes to stderr, which is why stdout is sent there as well. With 7
    // portraits written, the missing one is the last in the table, and the message must name it.
    EXPECT_EXIT(
        {
            PortraitTree tree(7);
            dup2(STDERR_FILENO, STDOUT_FILENO);
            gui::Hud hud;
            hud.loadAssets();
        },
        ::testing::ExitedWithCode(1), "^Image load error: .*portrait_dead\\.png");
}

}
