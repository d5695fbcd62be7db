// Putting quads and model meshes on the GPU.
#include "assets/MeshGeometry.h"

#include "assets/ModelData.h"
#include "assets/QuadVertex.h"
#include "platform/GlDiagnostics.h"

#include <cstddef>

namespace {

struct AttributeFormat {
    GLuint location;
    GLint components;
    size_t offset;
};

// Each offset is in bytes from the start of a vertex: 0, 16 and 32 in the 40-byte QuadVertex. The
// uv has two floats; a shader input declared with four components gets 0 and 1 for the rest.
constexpr AttributeFormat quadAttributes[] = {
    {0, 4, offsetof(QuadVertex, position)},
    {1, 4, offsetof(QuadVertex, color)},
    {2, 2, offsetof(QuadVertex, uv)},
};

// Eleven attributes of 16 bytes fill the 176-byte ModelVertex without gaps, so location 10 starts
// at byte 160. A change to that struct's fields must be matched here.
constexpr GLuint modelAttributeCount = 11;
constexpr size_t modelAttributeBytes = 16;

// Leaves the new buffer bound to target, which both callers rely on when they set up the vertex
// array.
GlBuffer createBuffer(GLenum target, size_t byteCount, const void* data)
{
    GlBuffer buffer = GlBuffer::generate();
    glBindBuffer(target, buffer.get());
    glBufferData(target, static_cast<GLsizeiptr>(byteCount), data, GL_STATIC_DRAW);
    return buffer;
}

void setAttribute(GLuint location, GLint components, GLsizei stride, size_t offset)
{
    glEnableVertexAttribArray(location);
    // Records the buffer now bound to GL_ARRAY_BUFFER as this attribute's source; with one bound,
    // the pointer argument is read as a byte offset into it.
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

} // namespace

// The caller must supply four readable vertices and six indices below 4; neither is checked.
std::unique_ptr<MeshGeometry> createQuadGeometry(const QuadVertex* vertices, const uint32_t* indices)
{
    auto geometry = std::make_unique<MeshGeometry>();
    geometry->vertexCount = 4;
    geometry->indexCount = 6;
    geometry->vertexBuffer = createBuffer(GL_ARRAY_BUFFER, 4 * sizeof(QuadVertex), vertices);
    geometry->vertexArray = GlVertexArray::generate();
    glBindVertexArray(geometry->vertexArray.get());
    for (const AttributeFormat& attribute : quadAttributes)
        setAttribute(attribute.location, attribute.components, sizeof(QuadVertex), attribute.offset);
    // The vertex array stores the element buffer binding, so this must follow glBindVertexArray;
    // earlier, it would change whichever array was bound before.
    geometry->indexBuffer = createBuffer(GL_ELEMENT_ARRAY_BUFFER, 6 * sizeof(uint32_t), indices);
    reportGlError(__LINE__);
    return geometry;
}

std::unique_ptr<MeshGeometry> createModelGeometry(const ModelData& model)
{
    if (model.meshes.empty())
        return nullptr;
    const MeshRecord& record = model.meshes.front();
    // GL 3.2 core leaves a read past the vertex buffer undefined, so such a record makes no mesh.
    if (record.indexBeyondVertices())
        return nullptr;
    auto geometry = std::make_unique<MeshGeometry>();
    // The arrays' own sizes bound the uploads and the draws, whatever the counts of a hand-made record say.
    geometry->vertexCount = static_cast<int32_t>(record.vertices.size());
    // A record without indices passes the check above and gets a count of 0 here.
    geometry->indexCount = static_cast<int32_t>(record.indices.size());
    geometry->bounds = BoundingBox::around(record.vertices.data(), record.vertices.size());
    geometry->vertexBuffer =
        createBuffer(GL_ARRAY_BUFFER, record.vertices.size() * sizeof(ModelVertex), record.vertices.data());
    geometry->vertexArray = GlVertexArray::generate();
    glBindVertexArray(geometry->vertexArray.get());
    for (GLuint location = 0; location < modelAttributeCount; ++location)
        setAttribute(location, 4, sizeof(ModelVertex), location * modelAttributeBytes);
    geometry->indexBuffer =
        createBuffer(GL_ELEMENT_ARRAY_BUFFER, record.indices.size() * sizeof(uint32_t), record.indices.data());
    reportGlError(__LINE__);
    return geometry;
}
