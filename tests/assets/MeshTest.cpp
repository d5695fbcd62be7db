// Quad and model meshes on real GL: buffer sizes and contents, vertex layouts, material choice, views and ownership.
#include "assets/Material.h"
#include "assets/Mesh.h"
#include "assets/MeshGeometry.h"
#include "assets/ModelData.h"
#include "assets/QuadVertex.h"
#include "readback/FrameReadback.h"
#include "render/ShaderProgram.h"
#include "support/GlTest.h"
#include "support/PictureFiles.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// What one float attribute should look like; stride and offset are in bytes. The attribute's
// location is its index in the vector handed to expectLayout.
struct Layout {
    GLint components;
    GLint stride;
    uintptr_t offset;
};

// Starts from -1 so that a failed query is not mistaken for an empty buffer, whose size is 0. The
// buffer stays bound afterwards. The GL_ELEMENT_ARRAY_BUFFER binding belongs to the bound vertex
// array, so asking about an index buffer while another mesh's array is bound would change that
// mesh.
GLint bufferSize(GLenum target, GLuint buffer)
{
    GLint size = -1;
    glBindBuffer(target, buffer);
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
    return size;
}

// The size must not exceed that of the buffer: GL then raises an error and copies nothing, leaving
// the zeros the vector was made with. Like bufferSize, it leaves the buffer bound.
std::vector<uint8_t> bufferBytes(GLenum target, GLuint buffer, size_t size)
{
    std::vector<uint8_t> bytes(size);
    glBindBuffer(target, buffer);
    glGetBufferSubData(target, 0, static_cast<GLsizeiptr>(size), bytes.data());
    return bytes;
}

// Views the items as raw memory, so that a comparison with a buffer covers every byte of them,
// whatever field it belongs to. A count of 0 gives an empty vector, which suits a record without
// vertices or indices.
template <typename T>
std::vector<uint8_t> bytesOf(const T* items, size_t count)
{
    const auto* first = reinterpret_cast<const uint8_t*>(items);
    return std::vector<uint8_t>(first, first + count * sizeof(T));
}

// Reads the state of the vertex array bound at the time, so the caller binds the mesh's array
// first. The -1 stays if the query fails and equals none of the values expected here.
GLint attribute(GLuint location, GLenum name)
{
    GLint value = -1;
    glGetVertexAttribiv(location, name, &value);
    return value;
}

// Checks the bound vertex array against the expected float attributes; the rest stay disabled.
void expectLayout(const MeshGeometry& mesh, const std::vector<Layout>& layout)
{
    // The attribute state and the index buffer binding queried below both belong to this array. It
    // stays bound on return, so the tests unbind it themselves.
    glBindVertexArray(mesh.vertexArray.get());
    GLint elementBuffer = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
    EXPECT_EQ(static_cast<GLuint>(elementBuffer), mesh.indexBuffer.get());
    // GL guarantees at least 16 attribute locations, so each of these may be queried on any
    // driver.
    for (GLuint location = 0; location < 16; ++location) {
        if (location >= layout.size()) {
            EXPECT_EQ(attribute(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED), GL_FALSE) << "location " << location;
            continue;
        }
        const Layout& expected = layout[location];
        EXPECT_EQ(attribute(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED), GL_TRUE) << "location " << location;
        EXPECT_EQ(attribute(location, GL_VERTEX_ATTRIB_ARRAY_SIZE), expected.components) << "location " << location;
        EXPECT_EQ(attribute(location, GL_VERTEX_ATTRIB_ARRAY_TYPE), GL_FLOAT) << "location " << location;
        EXPECT_EQ(attribute(location, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED), GL_FALSE) << "location " << location;
        EXPECT_EQ(attribute(location, GL_VERTEX_ATTRIB_ARRAY_STRIDE), expected.stride) << "location " << location;
        EXPECT_EQ(static_cast<GLuint>(attribute(location, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING)), mesh.vertexBuffer.get())
            << "location " << location;
        // For an attribute fed from a buffer, GL returns the byte offset into that buffer in the
        // form of a pointer.
        void* pointer = nullptr;
        glGetVertexAttribPointerv(location, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(pointer), expected.offset) << "location " << location;
    }
}

// A red square with corners at 0.25 either side of the origin, running counter-clockwise from the
// lower left. With w at 1 it is half a unit wide in a clip space 2 units wide, a quarter of the
// window.
const QuadVertex quadVertices[4] = {
    {glm::vec4(-0.25f, -0.25f, 0.0f, 1.0f), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f), glm::vec2(0.0f, 1.0f)},
    {glm::vec4(0.25f, -0.25f, 0.0f, 1.0f), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f), glm::vec2(1.0f, 1.0f)},
    {glm::vec4(0.25f, 0.25f, 0.0f, 1.0f), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f), glm::vec2(1.0f, 0.0f)},
    {glm::vec4(-0.25f, 0.25f, 0.0f, 1.0f), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f), glm::vec2(0.0f, 0.0f)},
};
// Two triangles that share the diagonal from corner 0 to corner 2.
const uint32_t quadIndices[6] = {0, 1, 2, 0, 2, 3};

// Writing x into two fields makes the bytes of neighbouring vertices differ, so a buffer with
// vertices out of order or shifted fails the byte comparison.
ModelVertex vertexAt(float x)
{
    ModelVertex v;
    v.position = glm::vec4(x, 0.0f, 0.0f, 1.0f);
    v.boneWeight = glm::vec4(x);
    return v;
}

// Builds a record whose counts agree with its lists and whose vertex i sits at x = i. The indices
// are taken unchecked, which lets a test pass ones that name no vertex. A null material name adds
// no slot.
MeshRecord recordOf(size_t vertexCount, std::vector<uint32_t> indices, const ResourceName* materialName)
{
    MeshRecord record;
    for (size_t i = 0; i < vertexCount; ++i)
        record.vertices.push_back(vertexAt(static_cast<float>(i)));
    record.vertexCount = static_cast<int32_t>(vertexCount);
    record.indices = std::move(indices);
    // Counted from the record's own list, because the parameter has just been moved from.
    record.indexCount = static_cast<int32_t>(record.indices.size());
    if (materialName != nullptr) {
        record.slots.resize(1);
        record.slots[0].name = *materialName;
        record.slotCount = 1;
    }
    return record;
}

} // namespace

using Meshes = GlTest;

TEST_F(Meshes, QuadHoldsItsFourVerticesAndSixIndices)
{
    const std::unique_ptr<MeshGeometry> quad = createQuadGeometry(quadVertices, quadIndices);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GLint boundArray = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &boundArray);
    // Creation leaves the new vertex array bound, and this check holds it to that.
    EXPECT_EQ(static_cast<GLuint>(boundArray), quad->vertexArray.get());
    EXPECT_EQ(quad->vertexCount, 4);
    EXPECT_EQ(quad->indexCount, 6);
    // 4 vertices of 40 bytes make 160, and 6 indices of 4 bytes make 24.
    EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, quad->vertexBuffer.get()), 160);
    EXPECT_EQ(bufferSize(GL_ELEMENT_ARRAY_BUFFER, quad->indexBuffer.get()), 24);
    EXPECT_EQ(bufferBytes(GL_ARRAY_BUFFER, quad->vertexBuffer.get(), 160), bytesOf(quadVertices, 4));
    EXPECT_EQ(bufferBytes(GL_ELEMENT_ARRAY_BUFFER, quad->indexBuffer.get(), 24), bytesOf(quadIndices, 6));
    // Position and colour take 16 bytes each and uv takes 8, so the offsets are 0, 16 and 32 and
    // the stride is 40.
    expectLayout(*quad, {{4, 40, 0}, {4, 40, 16}, {2, 40, 32}});
    glBindVertexArray(0);
}

// The geometry owns its three objects: they go with it, and a moved-from owner holds none and deletes none.
TEST_F(Meshes, GeometryTakesItsObjectsAlongWhenItGoes)
{
    std::unique_ptr<MeshGeometry> quad = createQuadGeometry(quadVertices, quadIndices);
    // The names are noted before any move, since an owner that has been moved from no longer gives
    // them and the checks at the end still need them.
    const GLuint buffers[] = {quad->vertexBuffer.get(), quad->indexBuffer.get()};
    const GLuint array = quad->vertexArray.get();
    MeshGeometry moved = std::move(*quad);
    // Destroys the emptied owner. Had the move left the names in it, this would delete the objects
    // that the new owner holds.
    quad.reset();
    EXPECT_EQ(moved.vertexBuffer.get(), buffers[0]);
    EXPECT_EQ(glIsVertexArray(array), GL_TRUE);
    {
        // The last owner lives only to the end of this block, so the objects must be gone right
        // after it.
        const MeshGeometry last = std::move(moved);
        EXPECT_EQ(moved.vertexArray.get(), 0u);
    }
    glBindVertexArray(0);
    for (GLuint buffer : buffers)
        EXPECT_EQ(glIsBuffer(buffer), GL_FALSE) << buffer;
    EXPECT_EQ(glIsVertexArray(array), GL_FALSE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Meshes, ModelMeshTakesTheFirstRecordAsStored)
{
    struct Case {
        const char* what;
        size_t vertices;
        std::vector<uint32_t> indices;
    };
    const Case cases[] = {
        {"a triangle", 3, {0, 1, 2}},
        {"no vertices and no indices", 0, {}},
        {"two triangles over four vertices", 4, {0, 1, 2, 2, 3, 0}},
    };
    std::vector<Layout> layout;
    // Eleven attributes of four floats, 16 bytes each, fill the 176-byte vertex exactly: the last
    // begins at 160.
    for (uintptr_t location = 0; location < 11; ++location)
        layout.push_back({4, 176, 16 * location});
    for (const Case& c : cases) {
        ModelData model;
        model.meshes.push_back(recordOf(c.vertices, c.indices, nullptr));
        // A second record that must be ignored. Its 7 vertices and 9 indices match no case above,
        // so using it, or joining it to the first, would show in the counts and sizes.
        model.meshes.push_back(recordOf(7, {6, 5, 4, 3, 2, 1, 0, 1, 2}, nullptr));
        model.meshCount = 2;
        const std::unique_ptr<MeshGeometry> mesh = createModelGeometry(model);
        // The record with no vertices and no indices has to pass here too: it gives a mesh with
        // empty buffers, not null.
        ASSERT_NE(mesh, nullptr) << c.what;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.what;
        const MeshRecord& first = model.meshes[0];
        EXPECT_EQ(mesh->vertexCount, static_cast<int32_t>(c.vertices)) << c.what;
        EXPECT_EQ(mesh->indexCount, static_cast<int32_t>(c.indices.size())) << c.what;
        // For the triangle this is 3 x 176 = 528 bytes of vertices, with 3 x 4 = 12 bytes of
        // indices below.
        EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, mesh->vertexBuffer.get()), static_cast<GLint>(c.vertices * 176)) << c.what;
        EXPECT_EQ(bufferSize(GL_ELEMENT_ARRAY_BUFFER, mesh->indexBuffer.get()), static_cast<GLint>(c.indices.size() * 4))
            << c.what;
        EXPECT_EQ(bufferBytes(GL_ARRAY_BUFFER, mesh->vertexBuffer.get(), c.vertices * 176),
                  bytesOf(first.vertices.data(), c.vertices))
            << c.what;
        EXPECT_EQ(bufferBytes(GL_ELEMENT_ARRAY_BUFFER, mesh->indexBuffer.get(), c.indices.size() * 4),
                  bytesOf(c.indices.data(), c.indices.size()))
            << c.what;
        expectLayout(*mesh, layout);
        // With the array unbound, binding an index buffer in the next round cannot alter this
        // mesh.
        glBindVertexArray(0);
    }
}

// Having no record at all gives null, unlike a first record that is merely empty, which still
// makes a mesh.
TEST_F(Meshes, ModelWithoutMeshRecordsMakesNoMesh)
{
    ModelData model;
    model.meshCount = 0;
    EXPECT_EQ(createModelGeometry(model), nullptr);
}

// A draw must never read past the vertices: an index that names none refuses the record, however far off it is.
TEST_F(Meshes, IndicesBeyondTheVerticesMakeNoMesh)
{
    struct Case {
        const char* what;
        size_t vertices;
        std::vector<uint32_t> indices;
        bool made;
    };
    // Three vertices allow the indices 0 to 2, so 3 is the first to be refused. 0xFFFFFFFF would
    // be -1 as a signed 32-bit number and slip past a signed comparison with the count. Without
    // vertices, even index 0 names nothing.
    const Case cases[] = {
        {"last vertex named", 3, {0, 1, 2}, true},
        {"one past the last vertex", 3, {0, 1, 3}, false},
        {"far past, in the first triangle", 4, {0xFFFFFFFFu, 1, 2, 2, 3, 0}, false},
        {"indices without vertices", 0, {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        ModelData model;
        model.meshes.push_back(recordOf(c.vertices, c.indices, nullptr));
        // Only the first record is drawn, so only it is judged.
        model.meshes.push_back(recordOf(1, {0, 5, 9}, nullptr));
        model.meshCount = 2;
        const std::unique_ptr<MeshGeometry> mesh = createModelGeometry(model);
        EXPECT_EQ(mesh != nullptr, c.made) << c.what;
        glBindVertexArray(0);
    }
}

TEST_F(Meshes, ModelMeshFindsTheLastMaterialOfItsName)
{
    const char stone[] = "stone";
    // A separate array with the same letters, so names have to be matched by their characters. A
    // lookup by address would settle on the first material and not on the later one.
    const char stoneAgain[] = "stone";
    const char wood[] = "wood";
    const char moss[] = "moss";
    Material first;
    first.name = ResourceName{5, stone};
    Material other;
    other.name = ResourceName{4, wood};
    Material later;
    later.name = ResourceName{5, stoneAgain};
    const std::vector<Material*> materials = {&first, &other, &later};
    const ResourceName stoneName{5, stone};
    const ResourceName woodName{4, wood};
    const ResourceName mossName{4, moss};
    // The length 4 cuts the shared letters to "ston", so a lookup that compared characters without
    // comparing lengths would wrongly find a material.
    const ResourceName prefixName{4, stone};
    struct Case {
        const char* what;
        const ResourceName* slotName;
        std::vector<Material*> list;
        // Compared by address, since two of the materials carry equal names and only the address
        // tells which was chosen.
        const Texture* expected;
    };
    const Case cases[] = {
        {"two of the name: the later one", &stoneName, materials, &later},
        {"one of the name", &woodName, materials, &other},
        {"no material of the name", &mossName, materials, nullptr},
        {"a prefix of a name is another name", &prefixName, materials, nullptr},
        {"no slot", nullptr, materials, nullptr},
        {"an empty list", &stoneName, {}, nullptr},
    };
    for (const Case& c : cases) {
        ModelData model;
        model.meshes.push_back(recordOf(3, {0, 1, 2}, c.slotName));
        EXPECT_EQ(findModelMaterial(c.list, model), c.expected) << c.what;
    }
}

// Two views of one geometry draw the one red quad, each at its own place.
TEST_F(Meshes, ViewsShareTheirGeometryAndKeepTheirOwnMatrices)
{
    char directory[] = "/tmp/mesh_copy_XXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    const std::string vertexPath = std::string(directory) + "/quad.vert";
    const std::string fragmentPath = std::string(directory) + "/quad.frag";
    // The uv term adds nothing to the colour, but it gives the third attribute of the layout a use
    // in the shader.
    const char* vertexSource = "#version 150 core\n"
                               "in vec4 position;\nin vec4 color;\nin vec2 uv;\n"
                               "uniform mat4 modelMatrix;\nout vec4 tint;\n"
                               "void main() { tint = color + vec4(uv, 0.0, 0.0) * 0.0; gl_Position = modelMatrix * position; }\n";
    const char* fragmentSource = "#version 150 core\n"
                                 "in vec4 tint;\nout vec4 fragColor;\nvoid main() { fragColor = tint; }\n";
    for (const auto& [path, source] : {std::pair{vertexPath, vertexSource}, std::pair{fragmentPath, fragmentSource}}) {
        FILE* file = fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        fputs(source, file);
        fclose(file);
    }
    ShaderProgram program;
    ASSERT_TRUE(program.load(vertexPath.c_str(), fragmentPath.c_str(), AttributeLayout::PositionColorUv));
    // The sources have been read by now and the program works without them, so the files go before
    // any later assertion can end the test early.
    unlink(vertexPath.c_str());
    unlink(fragmentPath.c_str());
    rmdir(directory);

    const std::unique_ptr<MeshGeometry> quad = createQuadGeometry(quadVertices, quadIndices);
    Texture shownTexture;
    // A view only points at the geometry. The unique_ptr above remains the owner and has to
    // outlive both views.
    Mesh original{quad.get(), &shownTexture};
    original.modelMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(-0.5f, 0.0f, 0.0f));
    // The copy starts with the same geometry, material and matrix. Changing its matrix and
    // material afterwards must leave the original's as they were, which the checks below confirm.
    Mesh copy = original;
    copy.modelMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f, 0.0f, 0.0f));
    copy.material = nullptr;
    EXPECT_EQ(copy.geometry, quad.get());
    EXPECT_EQ(original.modelMatrix, glm::translate(glm::mat4(1.0f), glm::vec3(-0.5f, 0.0f, 0.0f)));
    EXPECT_EQ(original.material, &shownTexture);

    // Depth testing or blending left on by earlier drawing could drop or tint the quads and spoil
    // the exact colours compared below.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program.programId());
    const GLint modelMatrix = program.uniformLocation("modelMatrix");
    for (const Mesh* mesh : {&original, &copy}) {
        // glm stores matrices column by column, as GL expects, so no transpose is asked for.
        glUniformMatrix4fv(modelMatrix, 1, GL_FALSE, glm::value_ptr(mesh->modelMatrix));
        glBindVertexArray(mesh->geometry->vertexArray.get());
        // The null pointer is a byte offset of 0 into the index buffer that belongs to the bound
        // vertex array.
        glDrawElements(GL_TRIANGLES, mesh->geometry->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const Picture frame = readback::framebuffer(window->width, window->height);
    saveArtefact(frame, "mesh_copy_two_quads");
    // The quads are centred vertically, so the middle row crosses both, whichever end the
    // picture's rows are counted from.
    const int middle = window->height / 2;
    struct Spot {
        int x;
        uint8_t red;
    };
    // The quads cover a quarter of the width around x = 1/4 and x = 3/4 of the window; the middle stays clear.
    for (const Spot& spot : {Spot{window->width / 4, 255}, Spot{3 * window->width / 4, 255}, Spot{window->width / 2, 0},
                             Spot{20, 0}}) {
        // The left quad spans clip x from -0.75 to -0.25, which is 1/8 to 3/8 of the width, and
        // the right one 5/8 to 7/8. The samples at 1/4 and 3/4 hit their centres, while x = 20
        // lies left of both in a window wider than 160 pixels.
        EXPECT_EQ(frame.at(spot.x, middle, 0), spot.red) << "x " << spot.x;
        EXPECT_EQ(frame.at(spot.x, middle, 1), 0) << "x " << spot.x;
    }
}
