// Mesh checks for the model tests.
#include "MeshChecks.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>
#include <sstream>
#include <tuple>

namespace {

// Drops w, which has no part in the geometry here; `vertexFault` checks it on its own.
glm::vec3 position(const MeshBuilder& mesh, uint32_t i)
{
    return glm::vec3(mesh.vertices[i].position);
}

// Ids shared by vertices at bit-identical positions.
std::vector<uint32_t> weldedIds(const MeshBuilder& mesh)
{
    // Vertices split for their normals or uv still share a position, and welding makes them one
    // corner again. Positions that differ in the last bit stay apart.
    std::map<std::tuple<uint32_t, uint32_t, uint32_t>, uint32_t> seen;
    std::vector<uint32_t> ids;
    for (const ModelVertex& v : mesh.vertices) {
        uint32_t bits[3];
        for (int k = 0; k < 3; ++k) {
            // Adding zero turns -0 into +0. The two are equal as numbers but differ in their bits,
            // and would otherwise get two ids.
            const float value = v.position[k] + 0.0f;
            std::memcpy(&bits[k], &value, sizeof(float));
        }
        const auto key = std::make_tuple(bits[0], bits[1], bits[2]);
        // The map's size before the insertion is the next free id, so ids run from 0 without gaps.
        // For a position already seen, `emplace` changes nothing and returns the earlier entry.
        const auto found = seen.emplace(key, static_cast<uint32_t>(seen.size()));
        ids.push_back(found.first->second);
    }
    return ids;
}

std::string at(size_t triangle)
{
    return "triangle " + std::to_string(triangle);
}

} // namespace

MeshBuilder placed(const MeshBuilder& mesh, const glm::mat4& matrix)
{
    MeshBuilder copy = mesh;
    copy.transform(matrix);
    return copy;
}

Bounds boundsOf(const MeshBuilder& mesh)
{
    // Starts inside out so that the first vertex sets both ends. A mesh without vertices keeps min
    // at +infinity and max at -infinity.
    Bounds b{glm::vec3(INFINITY), glm::vec3(-INFINITY)};
    for (const ModelVertex& v : mesh.vertices) {
        b.min = glm::min(b.min, glm::vec3(v.position));
        b.max = glm::max(b.max, glm::vec3(v.position));
    }
    return b;
}

bool isClosed(const MeshBuilder& mesh)
{
    // An edge walked from id 3 to id 7 adds one to {3, 7}, and from 7 to 3 takes one away, so a
    // closed mesh leaves zeros. A triangle with two corners at one position counts {a, a} down
    // with nothing to raise it, and the mesh is not closed. An empty mesh passes.
    const std::vector<uint32_t> ids = weldedIds(mesh);
    std::map<std::pair<uint32_t, uint32_t>, int> balance;
    // Written as t + 2 < size because size - 2 would wrap round on an empty list.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            const uint32_t a = ids[mesh.indices[t + k]];
            const uint32_t b = ids[mesh.indices[t + (k + 1) % 3]];
            if (a < b)
                ++balance[{a, b}];
            else
                --balance[{b, a}];
        }
    }
    return std::all_of(balance.begin(), balance.end(), [](const auto& edge) { return edge.second == 0; });
}

std::vector<double> pieceVolumes(const MeshBuilder& mesh)
{
    const std::vector<uint32_t> ids = weldedIds(mesh);
    // The ids have no gaps, so the largest plus one is their count. The empty case is set apart
    // because there is no largest element to read.
    const uint32_t count = ids.empty() ? 0 : *std::max_element(ids.begin(), ids.end()) + 1;
    std::vector<uint32_t> parent(count);
    std::iota(parent.begin(), parent.end(), 0u);
    // Follows the parents to the id that stands for the piece, pointing entries nearer to it on
    // the way so later searches are shorter.
    const auto root = [&](uint32_t i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    // All triangles are joined before any volume is added. A root can change while joining, and
    // adding at the same time would split one piece's volume between two keys.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        for (int k = 1; k < 3; ++k)
            parent[root(ids[mesh.indices[t + k]])] = root(ids[mesh.indices[t]]);
    }
    std::map<uint32_t, double> volumes;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::dvec3 a = position(mesh, mesh.indices[t]);
        const glm::dvec3 b = position(mesh, mesh.indices[t + 1]);
        const glm::dvec3 c = position(mesh, mesh.indices[t + 2]);
        // The signed volume of the tetrahedron between the origin and the triangle: (1, 0, 0), (0,
        // 1, 0), (0, 0, 1) gives 1/6. Over a closed piece the parts outside it cancel, wherever it
        // stands; for an open one the sum depends on the origin.
        volumes[root(ids[mesh.indices[t]])] += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    std::vector<double> result;
    for (const auto& piece : volumes)
        result.push_back(piece.second);
    return result;
}

std::string vertexFault(const MeshBuilder& mesh)
{
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const ModelVertex& v = mesh.vertices[i];
        std::ostringstream where;
        where << "vertex " << i << ": ";
        const glm::vec3 n(v.normal), t(v.tangent), b(v.binormal);
        // Compared exactly, since w is set and not computed to a tolerance.
        if (v.position.w != 1.0f || v.normal.w != 0.0f || v.tangent.w != 0.0f || v.binormal.w != 0.0f)
            return where.str() + "wrong w";
        for (const glm::vec3& direction : {n, t, b}) {
            if (std::fabs(glm::length(direction) - 1.0f) > 1e-4f)
                return where.str() + "direction not unit length";
        }
        // The binormal has to be normal x tangent. A left-handed frame has it reversed, 2 away
        // from the expected vector, and is caught here.
        if (std::fabs(glm::dot(n, t)) > 1e-4f || glm::length(glm::cross(n, t) - b) > 1e-4f)
            return where.str() + "frame not orthonormal and right-handed";
        if (v.color != glm::vec4(1.0f))
            return where.str() + "colour not white";
        if (v.uv1.x < 0.0f || v.uv1.x > 1.0f || v.uv1.y < 0.0f || v.uv1.y > 1.0f) {
            where << "uv (" << v.uv1.x << ", " << v.uv1.y << ") outside 0..1";
            return where.str();
        }
    }
    return "";
}

std::string windingFault(const MeshBuilder& mesh)
{
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
        const glm::vec3 face = glm::cross(position(mesh, i1) - position(mesh, i0), position(mesh, i2) - position(mesh, i0));
        // Tested before normalizing: a zero vector would turn into NaN, and the comparison below
        // would be false and let the triangle pass.
        if (glm::length(face) == 0.0f)
            return at(t / 3) + " has no area";
        // The sum points the same way as the average, so smooth shading is allowed as long as the
        // face stays within 90 degrees of it.
        const glm::vec3 normals =
            glm::vec3(mesh.vertices[i0].normal + mesh.vertices[i1].normal + mesh.vertices[i2].normal);
        if (glm::dot(glm::normalize(face), glm::normalize(normals)) <= 0.0f)
            return at(t / 3) + " is wound against its normals";
    }
    return "";
}

std::string uvFrameFault(const MeshBuilder& mesh)
{
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const ModelVertex& a = mesh.vertices[mesh.indices[t]];
        const ModelVertex& b = mesh.vertices[mesh.indices[t + 1]];
        const ModelVertex& c = mesh.vertices[mesh.indices[t + 2]];
        const glm::vec3 e1 = glm::vec3(b.position - a.position);
        const glm::vec3 e2 = glm::vec3(c.position - a.position);
        const glm::vec2 d1 = glm::vec2(b.uv1 - a.uv1);
        const glm::vec2 d2 = glm::vec2(c.uv1 - a.uv1);
        // Divided by `scale` this is the sine of the angle between the two uv edges, so the limit
        // of 0.001 does not depend on how large the triangle is in the image.
        const float determinant = d1.x * d2.y - d2.x * d1.y;
        const float scale = glm::length(d1) * glm::length(d2);
        // Triangles whose uv has collapsed (a smear along an edge) have no uv direction to agree with.
        if (scale == 0.0f || std::fabs(determinant) < 1e-3f * scale)
            continue;
        // Solves e1 = dPdu * d1.x + dPdv * d1.y and the same for e2, giving the directions in
        // which u and v grow. With d1 = (1, 0) and d2 = (0, 1) they are simply e1 and e2. The
        // determinant's sign carries mirrored uv through correctly.
        const glm::vec3 dPdu = (e1 * d2.y - e2 * d1.y) / determinant;
        const glm::vec3 dPdv = (e2 * d1.x - e1 * d2.x) / determinant;
        const glm::vec3 tangent = glm::vec3(a.tangent + b.tangent + c.tangent);
        const glm::vec3 binormal = glm::vec3(a.binormal + b.binormal + c.binormal);
        if (glm::dot(tangent, dPdu) <= 0.0f)
            return at(t / 3) + ": tangent against increasing u";
        // The sign is opposite to the tangent's test because v grows down the image while the
        // binormal points to its top.
        if (glm::dot(binormal, dPdv) >= 0.0f)
            return at(t / 3) + ": binormal against the image's top";
    }
    return "";
}
