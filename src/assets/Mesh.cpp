// Putting quads and model meshes on the GPU.
#include "assets/Mesh.h"

#include "assets/Material.h"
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

constexpr AttributeFormat quadAttributes[] = {
    {0, 4, offsetof(QuadVertex, position)},
    {1, 4, offsetof(QuadVertex, color)},
    {2, 2, offsetof(QuadVertex, uv)},
};

constexpr GLuint modelAttributeCount = 11;
constexpr size_t modelAttributeBytes = 16;

GLuint createBuffer(GLenum target, size_t byteCount, const void* data)
{
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(byteCount), data, GL_STATIC_DRAW);
    return buffer;
}

void setAttribute(GLuint location, GLint components, GLsizei stride, size_t offset)
{
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

// The last material of the list with the wanted name, as a later definition overrides an earlier one.
Texture* findMaterial(const std::vector<Material*>& materials, const ResourceName& name)
{
    Texture* found = nullptr;
    for (Material* material : materials) {
        if (material != nullptr && material->name.equals(name))
            found = material;
    }
    return found;
}

} // namespace

std::unique_ptr<Mesh> createQuadMesh(const QuadVertex* vertices, const uint32_t* indices)
{
    auto mesh = std::make_unique<Mesh>();
    mesh->vertexCount = 4;
    mesh->indexCount = 6;
    mesh->vertexBuffer = createBuffer(GL_ARRAY_BUFFER, 4 * sizeof(QuadVertex), vertices);
    glGenVertexArrays(1, &mesh->vertexArray);
    glBindVertexArray(mesh->vertexArray);
    for (const AttributeFormat& attribute : quadAttributes)
        setAttribute(attribute.location, attribute.components, sizeof(QuadVertex), attribute.offset);
    mesh->indexBuffer = createBuffer(GL_ELEMENT_ARRAY_BUFFER, 6 * sizeof(uint32_t), indices);
    reportGlError(__LINE__);
    return mesh;
}

void releaseMesh(Mesh& mesh)
{
    if (mesh.indexBuffer != 0)
        glDeleteBuffers(1, &mesh.indexBuffer);
    if (mesh.vertexArray != 0)
        glDeleteVertexArrays(1, &mesh.vertexArray);
    if (mesh.vertexBuffer != 0)
        glDeleteBuffers(1, &mesh.vertexBuffer);
    mesh.indexBuffer = 0;
    mesh.vertexArray = 0;
    mesh.vertexBuffer = 0;
}

std::unique_ptr<Mesh> createModelMesh(const std::vector<Material*>& materials, const ModelData& model)
{
    if (model.meshes.empty())
        return nullptr;
    const MeshRecord& record = model.meshes.front();
    // GL 3.2 core leaves a read past the vertex buffer undefined, so such a record makes no mesh.
    if (record.indexBeyondVertices())
        return nullptr;
    auto mesh = std::make_unique<Mesh>();
    // The arrays' own sizes bound the uploads and the draws, whatever the counts of a hand-made record say.
    mesh->vertexCount = static_cast<int32_t>(record.vertices.size());
    mesh->indexCount = static_cast<int32_t>(record.indices.size());
    mesh->bounds = BoundingBox::around(record.vertices.data(), record.vertices.size());
    mesh->vertexBuffer =
        createBuffer(GL_ARRAY_BUFFER, record.vertices.size() * sizeof(ModelVertex), record.vertices.data());
    glGenVertexArrays(1, &mesh->vertexArray);
    glBindVertexArray(mesh->vertexArray);
    for (GLuint location = 0; location < modelAttributeCount; ++location)
        setAttribute(location, 4, sizeof(ModelVertex), location * modelAttributeBytes);
    mesh->indexBuffer =
        createBuffer(GL_ELEMENT_ARRAY_BUFFER, record.indices.size() * sizeof(uint32_t), record.indices.data());
    if (!record.slots.empty())
        mesh->material = findMaterial(materials, record.slots.front().name);
    reportGlError(__LINE__);
    return mesh;
}
