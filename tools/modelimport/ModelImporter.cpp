// Converts a model from the common formats into a .model file, with every value written checked finite.
#include "ModelImporter.h"
#include "TangentFrame.h"

#include <assimp/Importer.hpp>
#include <assimp/importerdesc.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <limits>
#include <sys/stat.h>

namespace {

// One mesh of the scene as a node places it.
struct Instance {
    const aiMesh* mesh;
    glm::mat4 transform;
};

glm::mat4 toGlm(const aiMatrix4x4& m)
{
    // The library's matrices are row-major, GLM's column-major.
    return glm::mat4(m.a1, m.b1, m.c1, m.d1, m.a2, m.b2, m.c2, m.d2, m.a3, m.b3, m.c3, m.d3, m.a4, m.b4, m.c4, m.d4);
}

bool finite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool finite(const glm::vec4& v)
{
    return finite(glm::vec3(v)) && std::isfinite(v.w);
}

// The node hierarchy walked by hand, instead of the library's pre-transform step, which fails on valid files.
// Depth and count are bounded, so that no hierarchy can run away.
bool collect(const aiScene& scene, const aiNode* node, const glm::mat4& parent, int depth,
             std::vector<Instance>& instances, std::string& error)
{
    if (depth > 256 || instances.size() > 100000) {
        error = "its node hierarchy is deeper or wider than model-import follows";
        return false;
    }
    const glm::mat4 transform = parent * toGlm(node->mTransformation);
    for (unsigned i = 0; i < node->mNumMeshes && node->mMeshes != nullptr; ++i)
        if (node->mMeshes[i] < scene.mNumMeshes && scene.mMeshes[node->mMeshes[i]] != nullptr)
            instances.push_back({scene.mMeshes[node->mMeshes[i]], transform});
    for (unsigned i = 0; i < node->mNumChildren && node->mChildren != nullptr; ++i)
        if (node->mChildren[i] != nullptr && !collect(scene, node->mChildren[i], transform, depth + 1, instances, error))
            return false;
    return true;
}

bool hasTriangles(const aiMesh& mesh)
{
    return (mesh.mPrimitiveTypes & aiPrimitiveType_TRIANGLE) != 0 && mesh.mVertices != nullptr &&
           mesh.mFaces != nullptr;
}

// The unit that the file declares, as the library reports it (FBX gives centimetres times a factor).
std::optional<double> declaredMetresPerUnit(const aiScene& scene)
{
    if (scene.mMetaData == nullptr)
        return std::nullopt;
    double factor = 0.0;
    float factorFloat = 0.0f;
    if (scene.mMetaData->Get("UnitScaleFactor", factor) && std::isfinite(factor) && factor > 0.0)
        return factor / 100.0;
    if (scene.mMetaData->Get("UnitScaleFactor", factorFloat) && std::isfinite(factorFloat) && factorFloat > 0.0f)
        return factorFloat / 100.0;
    return std::nullopt;
}

// What kind of file the library took it for, from the extension: "Wavefront Object", "glTF2", ...
std::string formatName(const Assimp::Importer& importer, const std::string& path)
{
    const std::string extension = std::filesystem::path(path).extension().string();
    if (extension.size() < 2)
        return "";
    const size_t index = importer.GetImporterIndex(extension.c_str() + 1);
    const aiImporterDesc* description = index == static_cast<size_t>(-1) ? nullptr : importer.GetImporterInfo(index);
    if (description == nullptr || description->mName == nullptr)
        return "";
    std::string name = description->mName;
    for (const char* tail : {" Importer", " Reader", " importer", " reader"})
        if (name.size() > std::strlen(tail) && name.compare(name.size() - std::strlen(tail), std::string::npos, tail) == 0)
            name.erase(name.size() - std::strlen(tail));
    return name;
}

std::string oneLine(std::string text)
{
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Normals from the faces, weighted by area, for every vertex whose own normal is missing, zero or not finite.
size_t rebuildNormals(std::vector<ModelVertex>& vertices, const std::vector<uint32_t>& indices,
                      const std::vector<bool>& bad)
{
    std::vector<glm::vec3> sums(vertices.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec3 a(vertices[indices[i]].position);
        const glm::vec3 b(vertices[indices[i + 1]].position);
        const glm::vec3 c(vertices[indices[i + 2]].position);
        const glm::vec3 face = glm::cross(b - a, c - a);
        if (!finite(face))
            continue;
        for (size_t k = 0; k < 3; ++k)
            sums[indices[i + k]] += face;
    }
    size_t rebuilt = 0;
    for (size_t v = 0; v < vertices.size(); ++v) {
        if (!bad[v])
            continue;
        const float length = glm::length(sums[v]);
        // A vertex of degenerate triangles only has no face to take a direction from; it points up.
        const glm::vec3 n = length > 1e-20f && std::isfinite(length) ? sums[v] / length : glm::vec3(0.0f, 1.0f, 0.0f);
        vertices[v].normal = glm::vec4(n, 0.0f);
        ++rebuilt;
    }
    return rebuilt;
}

// Tangent along increasing u and binormal towards the image's top (decreasing v), from each triangle's uv gradient,
// made orthogonal to the vertex normal; a fixed perpendicular where the uvs give no direction.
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
        if (!finite(alongU) || !finite(alongV))
            continue;
        for (size_t k = 0; k < 3; ++k) {
            tangents[indices[i + k]] += alongU;
            downs[indices[i + k]] += alongV;
        }
    }
    for (size_t v = 0; v < vertices.size(); ++v) {
        const glm::vec3 n(vertices[v].normal);
        const glm::vec3 t = orthogonalTangent(n, tangents[v]);
        glm::vec3 up = -(downs[v] - n * glm::dot(n, downs[v]) - t * glm::dot(t, downs[v]));
        const float upLength = glm::length(up);
        up = upLength > 1e-8f && std::isfinite(upLength) ? up / upLength : glm::cross(n, t);
        vertices[v].tangent = glm::vec4(t, 0.0f);
        vertices[v].binormal = glm::vec4(up, 0.0f);
    }
}

// The library's readers take UTF-16 text for garbage: most say so in terms of the format's syntax, some make a model
// of it that has no extent.
bool startsAsUtf16(const std::string& path)
{
    unsigned char start[2] = {0, 0};
    FILE* file = fopen(path.c_str(), "rb");
    const size_t got = file == nullptr ? 0 : fread(start, 1, 2, file);
    if (file != nullptr)
        fclose(file);
    return got == 2 && ((start[0] == 0xFF && start[1] == 0xFE) || (start[0] == 0xFE && start[1] == 0xFF));
}

// Checked before the library sees the path, so that its message never stands for ours.
bool checkInput(const std::string& path, std::string& error)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        error = path + ": cannot be opened (" + std::strerror(errno) + ")";
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        error = path + " is a directory; give the model file inside it";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = path + " is not a regular file; give a model file";
        return false;
    }
    if (info.st_size == 0) {
        error = path + " is empty (0 bytes), so it holds no model";
        return false;
    }
    if (startsAsUtf16(path)) {
        error = path + " is UTF-16 text, which the import library does not read; save it as UTF-8 and import that";
        return false;
    }
    if (static_cast<size_t>(info.st_size) > ModelImporter::maxFileBytes) {
        error = path + " is " + std::to_string(info.st_size >> 20) + " MiB; model-import reads files up to " +
                std::to_string(ModelImporter::maxFileBytes >> 20) + " MiB";
        return false;
    }
    return true;
}

// The library's reading, with our own line for each way it can fail.
const aiScene* readScene(Assimp::Importer& importer, const std::string& path, const std::string& format,
                         std::string& error)
{
    // Flipped uvs put v = 0 on the image's top row, as our textures are uploaded. No step that moves vertices
    // between nodes (the hierarchy is walked by collect) and no validation, which refuses valid files for a light
    // outside the node graph: every pointer and index is checked by the steps that follow instead.
    const aiScene* scene = importer.ReadFile(
        path, aiProcess_Triangulate | aiProcess_JoinIdenticalVertices | aiProcess_SortByPType | aiProcess_FlipUVs);
    if (scene != nullptr)
        return scene;
    const std::string reason = oneLine(importer.GetErrorString());
    if (reason.find("bad_alloc") != std::string::npos)
        error = path + ": the import library ran out of memory reading it; the file most likely claims more data "
                       "than it holds";
    else if (format.empty())
        error = path + ": not a model format the import library knows, by its extension or its content (" + reason +
                ")";
    else
        error = path + ": cannot be read as " + format + ": the import library says \"" + reason +
                "\"; export it again, for example as glTF or OBJ";
    return nullptr;
}

// Every mesh as its node places it; a scene without nodes has each mesh once, where it stands.
bool placedMeshes(const aiScene& scene, const std::string& path, std::vector<Instance>& instances,
                  std::string& error)
{
    if (scene.mRootNode == nullptr) {
        for (unsigned m = 0; m < scene.mNumMeshes && scene.mMeshes != nullptr; ++m)
            if (scene.mMeshes[m] != nullptr)
                instances.push_back({scene.mMeshes[m], glm::mat4(1.0f)});
        return true;
    }
    if (collect(scene, scene.mRootNode, glm::mat4(1.0f), 0, instances, error))
        return true;
    error = path + ": " + error;
    return false;
}

struct Counts {
    size_t vertices = 0;
    size_t triangles = 0;
};

// The budget is checked on the counts the file claims, before any array is made.
bool withinBudget(const std::vector<Instance>& instances, const std::string& path, Counts& counts,
                  std::string& error)
{
    for (const Instance& instance : instances) {
        if (!hasTriangles(*instance.mesh))
            continue;
        counts.vertices += instance.mesh->mNumVertices;
        counts.triangles += instance.mesh->mNumFaces;
    }
    if (counts.vertices <= ModelImporter::maxVertices && counts.triangles <= ModelImporter::maxTriangles)
        return true;
    error = path + ": " + std::to_string(counts.vertices) + " vertices and " + std::to_string(counts.triangles) +
            " triangles as its nodes place them, beyond what model-import makes (" +
            std::to_string(ModelImporter::maxVertices) + " vertices, " + std::to_string(ModelImporter::maxTriangles) +
            " triangles); simplify it first";
    return false;
}

// All triangles of the scene in one list.
struct MergedMesh {
    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;
    // The vertices whose own normal is missing, zero or not finite.
    std::vector<bool> badNormal;
    size_t badPositions = 0;
};

// First in metres, Y up, around the placement's point: the space where the floor is known.
MergedMesh mergeInMetres(const std::vector<Instance>& instances, const Counts& counts, const glm::mat3& toLevel)
{
    MergedMesh merged;
    merged.vertices.reserve(counts.vertices);
    merged.indices.reserve(counts.triangles * 3);
    for (const Instance& instance : instances) {
        const aiMesh& mesh = *instance.mesh;
        if (!hasTriangles(mesh))
            continue;
        const glm::mat4 transform = glm::mat4(toLevel) * instance.transform;
        const glm::mat3 normalTransform = glm::transpose(glm::inverse(glm::mat3(transform)));
        const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
        const auto base = static_cast<uint32_t>(merged.vertices.size());
        for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
            ModelVertex vertex;
            const aiVector3D& p = mesh.mVertices[v];
            vertex.position = transform * glm::vec4(p.x, p.y, p.z, 1.0f);
            vertex.position.w = 1.0f;
            if (!finite(vertex.position))
                ++merged.badPositions;
            glm::vec3 n(0.0f);
            if (mesh.mNormals != nullptr)
                n = normalTransform * glm::vec3(mesh.mNormals[v].x, mesh.mNormals[v].y, mesh.mNormals[v].z);
            const float length = glm::length(n);
            const bool bad = !(length > 1e-12f) || !std::isfinite(length);
            merged.badNormal.push_back(bad);
            vertex.normal = bad ? glm::vec4(0.0f) : glm::vec4(n / length, 0.0f);
            if (mesh.HasTextureCoords(0)) {
                const glm::vec4 uv(mesh.mTextureCoords[0][v].x, mesh.mTextureCoords[0][v].y, 0.0f, 0.0f);
                vertex.uv1 = finite(uv) ? uv : glm::vec4(0.0f);
            }
            vertex.color = glm::vec4(1.0f);
            merged.vertices.push_back(vertex);
        }
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace& face = mesh.mFaces[f];
            if (face.mNumIndices != 3 || face.mIndices == nullptr || face.mIndices[0] >= mesh.mNumVertices ||
                face.mIndices[1] >= mesh.mNumVertices || face.mIndices[2] >= mesh.mNumVertices)
                continue;
            // A mirroring placement turns faces inside out; keep them counter-clockwise from outside.
            merged.indices.push_back(base + face.mIndices[0]);
            merged.indices.push_back(base + face.mIndices[mirrored ? 2 : 1]);
            merged.indices.push_back(base + face.mIndices[mirrored ? 1 : 2]);
        }
    }
    return merged;
}

// A surface to draw: triangles, every position a number, and at least one triangle with area.
bool checkSurface(const MergedMesh& merged, const std::string& path, const std::string& format, std::string& error)
{
    if (merged.indices.empty()) {
        error = path + ": holds no triangles" + (format.empty() ? "" : " read as " + format) +
                " (only points, lines or nothing), so there is no surface to draw";
        return false;
    }
    if (merged.badPositions > 0) {
        error = path + ": " + std::to_string(merged.badPositions) + " of its " +
                std::to_string(merged.vertices.size()) +
                " vertices have a position that is not a finite number (after --units and --scale); fix the file "
                "or choose a smaller scale";
        return false;
    }
    const std::vector<ModelVertex>& vertices = merged.vertices;
    const std::vector<uint32_t>& indices = merged.indices;
    size_t withArea = 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec3 a(vertices[indices[i]].position);
        const glm::vec3 face = glm::cross(glm::vec3(vertices[indices[i + 1]].position) - a,
                                          glm::vec3(vertices[indices[i + 2]].position) - a);
        withArea += glm::length(face) > 0.0f ? 1 : 0;
    }
    if (withArea > 0)
        return true;
    error = path + ": none of its " + std::to_string(indices.size() / 3) +
            " triangles has any area, so there is no surface to draw";
    return false;
}

struct Bounds {
    glm::vec3 low{std::numeric_limits<float>::max()};
    glm::vec3 high{-std::numeric_limits<float>::max()};
};

Bounds boundsOf(const std::vector<ModelVertex>& vertices)
{
    Bounds bounds;
    for (const ModelVertex& vertex : vertices) {
        bounds.low = glm::min(bounds.low, glm::vec3(vertex.position));
        bounds.high = glm::max(bounds.high, glm::vec3(vertex.position));
    }
    return bounds;
}

// The lowest point on the floor where the placement has it, the model centred over its point.
void standOnFloor(std::vector<ModelVertex>& vertices, const Bounds& bounds,
                  const std::optional<ModelPlacement>& placement)
{
    const float floorHeight = placement ? -placement->point.y : 0.0f;
    const glm::vec3 shift(-(bounds.low.x + bounds.high.x) / 2.0f, floorHeight - bounds.low.y,
                          -(bounds.low.z + bounds.high.z) / 2.0f);
    for (ModelVertex& vertex : vertices)
        vertex.position += glm::vec4(shift, 0.0f);
}

// Then into the stored space, which the level's fixed correction brings back to the level.
void intoStoredSpace(std::vector<ModelVertex>& vertices, std::vector<uint32_t>& indices, const glm::mat4& correction)
{
    const glm::mat4 stored = glm::inverse(correction);
    const glm::mat3 normalStored = glm::transpose(glm::inverse(glm::mat3(stored)));
    for (ModelVertex& vertex : vertices) {
        vertex.position = stored * vertex.position;
        vertex.normal = glm::vec4(glm::normalize(normalStored * glm::vec3(vertex.normal)), 0.0f);
    }
    if (glm::determinant(glm::mat3(stored)) < 0.0f)
        for (size_t i = 0; i + 2 < indices.size(); i += 3)
            std::swap(indices[i + 1], indices[i + 2]);
}

bool allFinite(const std::vector<ModelVertex>& vertices)
{
    for (const ModelVertex& vertex : vertices)
        if (!finite(vertex.position) || !finite(vertex.normal) || !finite(vertex.tangent) ||
            !finite(vertex.binormal) || !finite(vertex.uv1))
            return false;
    return true;
}

} // namespace

std::optional<ImportedModel> ModelImporter::import(const std::string& path, const ImportOptions& options,
                                                   std::string& error)
{
    if (!checkInput(path, error))
        return std::nullopt;
    Assimp::Importer importer;
    const std::string format = formatName(importer, path);
    const aiScene* scene = readScene(importer, path, format, error);
    if (scene == nullptr)
        return std::nullopt;
    std::vector<Instance> instances;
    if (!placedMeshes(*scene, path, instances, error))
        return std::nullopt;
    Counts counts;
    if (!withinBudget(instances, path, counts, error))
        return std::nullopt;

    ImportedModel result;
    const std::optional<double> declared = declaredMetresPerUnit(*scene);
    result.unitFromFile = !options.metresPerUnit && declared.has_value();
    result.metresPerUnit = options.metresPerUnit.value_or(declared.value_or(1.0));
    const float factor = static_cast<float>(result.metresPerUnit * options.scale);
    MergedMesh merged = mergeInMetres(instances, counts, options.up * factor);
    if (!checkSurface(merged, path, format, error))
        return std::nullopt;
    const Bounds bounds = boundsOf(merged.vertices);
    if (!finite(bounds.high - bounds.low)) {
        error = path + ": the model spans more than a float can hold; choose a smaller --scale or --units";
        return std::nullopt;
    }

    if (options.floor)
        standOnFloor(merged.vertices, bounds, options.placement);
    result.rebuiltNormals = rebuildNormals(merged.vertices, merged.indices, merged.badNormal);
    if (options.placement)
        intoStoredSpace(merged.vertices, merged.indices, options.placement->correction);
    computeTangentFrames(merged.vertices, merged.indices);
    if (!allFinite(merged.vertices)) {
        error = path + ": a value became non-finite on the way into the level's space; choose a smaller --scale";
        return std::nullopt;
    }

    const Bounds stored = boundsOf(merged.vertices);
    result.storedLow = stored.low;
    result.storedHigh = stored.high;
    // The level names the material of each model itself, so the slot stores no name.
    result.file.meshes.push_back(
        singleMaterialMesh("imported", std::move(merged.vertices), std::move(merged.indices), ""));
    return result;
}

std::optional<glm::mat3> ModelImporter::upRotation(const std::string& axis)
{
    // Columns are where the file's x, y and z go.
    if (axis == "y" || axis == "+y")
        return glm::mat3(1.0f);
    if (axis == "-y")
        return glm::mat3(glm::vec3(1, 0, 0), glm::vec3(0, -1, 0), glm::vec3(0, 0, -1));
    if (axis == "z" || axis == "+z")
        return glm::mat3(glm::vec3(1, 0, 0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
    if (axis == "-z")
        return glm::mat3(glm::vec3(1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, -1, 0));
    if (axis == "x" || axis == "+x")
        return glm::mat3(glm::vec3(0, 1, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1));
    if (axis == "-x")
        return glm::mat3(glm::vec3(0, -1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1));
    return std::nullopt;
}

std::optional<double> ModelImporter::unitLength(const std::string& unit)
{
    const struct {
        const char* name;
        double metres;
    } units[] = {{"m", 1.0}, {"cm", 0.01}, {"mm", 0.001}, {"in", 0.0254}, {"ft", 0.3048}};
    for (const auto& known : units)
        if (unit == known.name)
            return known.metres;
    char* end = nullptr;
    const double metres = std::strtod(unit.c_str(), &end);
    if (unit.empty() || *end != '\0' || !std::isfinite(metres) || !(metres > 0.0) || metres > 1e6)
        return std::nullopt;
    return metres;
}
