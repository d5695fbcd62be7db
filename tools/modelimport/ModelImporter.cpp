// Converts a model from the common formats into a .model file.
#include "ModelImporter.h"

#include "models/LevelPlacement.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace {

// Tangent along increasing u and binormal towards the image's top (decreasing v), from each triangle's uv gradient,
// made orthogonal to the vertex normal.
void computeTangentFrames(std::vector<ModelVertex>& vertices, const std::vector<uint32_t>& indices)
{
    std::vector<glm::vec3> tangents(vertices.size(), glm::vec3(0.0f));
    std::vector<glm::vec3> downs(vertices.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const ModelVertex& a = vertices[indices[i]];
        const ModelVertex& b = vertices[indices[i + 1]];
        const ModelVertex& c = vertices[indices[i + 2]];
        const glm::vec3 e1 = glm::vec3(b.position - a.position);
        const glm::vec3 e2 = glm::vec3(c.position - a.position);
        const float du1 = b.uv1.x - a.uv1.x;
        const float dv1 = b.uv1.y - a.uv1.y;
        const float du2 = c.uv1.x - a.uv1.x;
        const float dv2 = c.uv1.y - a.uv1.y;
        const float det = du1 * dv2 - du2 * dv1;
        if (det == 0.0f)
            continue;
        const glm::vec3 alongU = (e1 * dv2 - e2 * dv1) / det;
        const glm::vec3 alongV = (e2 * du1 - e1 * du2) / det;
        for (size_t k = 0; k < 3; ++k) {
            tangents[indices[i + k]] += alongU;
            downs[indices[i + k]] += alongV;
        }
    }
    for (size_t v = 0; v < vertices.size(); ++v) {
        const glm::vec3 n = glm::normalize(glm::vec3(vertices[v].normal));
        glm::vec3 t = tangents[v] - n * glm::dot(n, tangents[v]);
        if (glm::length(t) < 1e-8f)
            t = glm::abs(n.x) < 0.9f ? glm::cross(n, glm::vec3(1, 0, 0)) : glm::cross(n, glm::vec3(0, 1, 0));
        t = glm::normalize(t);
        glm::vec3 up = -(downs[v] - n * glm::dot(n, downs[v]) - t * glm::dot(t, downs[v]));
        if (glm::length(up) < 1e-8f)
            up = glm::cross(n, t);
        vertices[v].tangent = glm::vec4(t, 0.0f);
        vertices[v].binormal = glm::vec4(glm::normalize(up), 0.0f);
    }
}

} // namespace

std::optional<ModelFile> ModelImporter::import(const std::string& path, const ImportOptions& options,
                                               std::string& error)
{
    Assimp::Importer importer;
    // Flipped uvs put v = 0 on the image's top row, as our textures are uploaded.
    const aiScene* scene = importer.ReadFile(
        path, aiProcess_Triangulate | aiProcess_GenSmoothNormals | aiProcess_PreTransformVertices |
                  aiProcess_JoinIdenticalVertices | aiProcess_FlipUVs | aiProcess_SortByPType);
    if (scene == nullptr) {
        error = importer.GetErrorString();
        return std::nullopt;
    }

    const glm::mat3 normalTransform = glm::transpose(glm::inverse(glm::mat3(options.transform)));
    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        if ((mesh->mPrimitiveTypes & aiPrimitiveType_TRIANGLE) == 0)
            continue;
        const auto base = static_cast<uint32_t>(vertices.size());
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            ModelVertex vertex;
            const aiVector3D& p = mesh->mVertices[v];
            vertex.position = options.transform * glm::vec4(p.x, p.y, p.z, 1.0f);
            const aiVector3D n = mesh->HasNormals() ? mesh->mNormals[v] : aiVector3D(0, 1, 0);
            vertex.normal = glm::vec4(glm::normalize(normalTransform * glm::vec3(n.x, n.y, n.z)), 0.0f);
            if (mesh->HasTextureCoords(0))
                vertex.uv1 = glm::vec4(mesh->mTextureCoords[0][v].x, mesh->mTextureCoords[0][v].y, 0.0f, 0.0f);
            vertex.color = glm::vec4(1.0f);
            vertices.push_back(vertex);
        }
        for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
            const aiFace& face = mesh->mFaces[f];
            if (face.mNumIndices != 3)
                continue;
            for (unsigned k = 0; k < 3; ++k)
                indices.push_back(base + face.mIndices[k]);
        }
    }
    if (indices.empty()) {
        error = "no triangles in " + path;
        return std::nullopt;
    }
    // A transform that mirrors the model turns its faces inside out; keep them counter-clockwise from outside.
    if (glm::determinant(glm::mat3(options.transform)) < 0.0f)
        for (size_t i = 0; i + 2 < indices.size(); i += 3)
            std::swap(indices[i + 1], indices[i + 2]);
    computeTangentFrames(vertices, indices);

    ModelFile file;
    file.meshes.push_back(singleMaterialMesh("imported", std::move(vertices), std::move(indices), options.materialName));
    return file;
}

std::optional<glm::mat4> ModelImporter::placementCorrection(const std::string& model)
{
    if (model == "floor" || model == "ceiling")
        return glm::mat4(1.0f);
    const struct {
        const char* name;
        glm::mat4 (*correction)();
    } placements[] = {
        {"wall", levelPlacement::wallCorrection},
        {"pillar", levelPlacement::pillarCorrection},
        {"torch_holder", levelPlacement::torchHolderCorrection},
        {"torch", levelPlacement::torchCorrection},
        {"portcullis", levelPlacement::portcullisCorrection},
        {"gold", levelPlacement::goldCorrection},
        {"dragon", levelPlacement::dragonCorrection},
    };
    for (const auto& placement : placements)
        if (model == placement.name)
            return placement.correction();
    return std::nullopt;
}
