// Reads a .model file with the program's own reader and says what it holds.
#include "ModelInspector.h"

#include "assets/ModelData.h"
#include "base/PrintableText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <limits>

namespace {

// Opens a model file, has ModelData::read parse it and prints what came out, ending in a verdict
// that is also the return value. A file that cannot be opened or parsed ends the work at once.
// Otherwise each mesh record gets a line of counts and its bounds, but only the first, the one the
// program draws, goes through the index and number checks. Those checks print their own problems
// and hand back a flag that inspect folds into the verdict.
void printBounds(const MeshRecord& mesh, const ModelPlacement* placement, std::ostream& out)
{
    if (mesh.vertices.empty())
        return;
    // The box starts inside out, so the first vertex replaces both ends: x values -2 and 3 give -2
    // .. 3. The upper end starts at minus max because numeric_limits<float>::min() is the smallest
    // positive normal number, which would hide negative maxima.
    glm::vec3 low(std::numeric_limits<float>::max());
    glm::vec3 high(-std::numeric_limits<float>::max());
    for (const ModelVertex& vertex : mesh.vertices) {
        low = glm::min(low, glm::vec3(vertex.position));
        high = glm::max(high, glm::vec3(vertex.position));
    }
    out << "    bounds in the file x " << low.x << " .. " << high.x << ", y " << low.y << " .. " << high.y << ", z "
        << low.z << " .. " << high.z << "\n";
    if (placement != nullptr)
        out << "    in the level: " << placement->describe(low, high) << "\n";
}

// Every attribute goes to the GPU as stored; a NaN or infinity there draws black or not at all.
bool checkFinite(const MeshRecord& mesh, std::ostream& out)
{
    const char* attributes[] = {"position", "normal", "tangent",  "binormal",  "color",     "uv1",
                                "uv2",      "uv3",    "uv4",      "boneIndex", "boneWeight"};
    // Counts vertices, not values: a vertex with three NaNs adds one.
    size_t badVertices = 0;
    int firstVertex = -1;
    const char* firstAttribute = nullptr;
    for (int v = 0; v < mesh.vertexCount; ++v) {
        // Reads the vertex as 44 floats in a row, eleven attributes of four, so the names above
        // must keep the order of ModelVertex. Float 9 gives 9 / 4 = 2, the tangent.
        const float* values = reinterpret_cast<const float*>(&mesh.vertices[v]);
        bool bad = false;
        for (int k = 0; k < 44; ++k) {
            if (std::isfinite(values[k]))
                continue;
            // Only the first bad value of the first bad vertex is named; later ones just raise the
            // count.
            if (!bad && firstVertex < 0) {
                firstVertex = v;
                firstAttribute = attributes[k / 4];
            }
            bad = true;
        }
        badVertices += bad ? 1 : 0;
    }
    if (badVertices == 0)
        return true;
    out << "    problem: " << badVertices << " of the " << mesh.vertexCount
        << " vertices hold values that are not finite numbers (the first: vertex " << firstVertex << ", its "
        << firstAttribute << ")\n";
    return false;
}

// Problems that would make a draw of the mesh read outside its buffers.
bool checkIndices(const MeshRecord& mesh, std::ostream& out)
{
    bool usable = true;
    // Seven indices, for example, make two triangles and leave one over. The range check below
    // still runs, so one call can report both problems.
    if (mesh.indexCount % 3 != 0) {
        out << "    problem: " << mesh.indexCount << " indices do not make whole triangles\n";
        usable = false;
    }
    if (const std::optional<uint32_t> beyond = mesh.indexBeyondVertices()) {
        out << "    problem: index " << *beyond << " is beyond the " << mesh.vertexCount << " vertices\n";
        usable = false;
    }
    return usable;
}

} // namespace

bool ModelInspector::inspect(const std::string& path, std::ostream& out, const ModelPlacement* placement)
{
    // A file's name is a text that came with the file, like its content.
    const std::string shownPath = printableText(path);
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr) {
        out << shownPath << ": cannot be opened\n";
        return false;
    }
    // The caller's names stand in for the ones the file stores, as in the level.
    const ResourceName meshName{4, "mesh"};
    // The number is the length of the text beside it, so the two must change together.
    const ResourceName materialName{8, "material"};
    ModelData model;
    model.meshCount = 0;
    // After a read, failed or not, release is called before returning.
    if (!model.read(meshName, materialName, file)) {
        out << shownPath << ": not a model file the program can read (truncated or malformed)\n";
        model.release();
        return false;
    }

    out << shownPath << ": header " << model.header0 << " " << model.header1 << ", " << model.meshes.size()
        << " mesh record(s)\n";
    bool usable = true;
    if (model.meshes.empty()) {
        out << "  problem: no mesh record, so the program cannot make a mesh from it\n";
        usable = false;
    }
    for (size_t i = 0; i < model.meshes.size(); ++i) {
        const MeshRecord& mesh = model.meshes[i];
        // The triangle count drops a remainder, so 7 indices show as 2 triangles. A negative
        // stored auxiliary count is shown as 0.
        out << "  mesh " << i << (i == 0 ? " (the one the program draws)" : "") << ": " << mesh.vertexCount
            << " vertices, " << mesh.indexCount << " indices (" << mesh.indexCount / 3 << " triangles), "
            << mesh.slotCount << " material slot(s), " << std::max(mesh.auxCount, 0) << " auxiliary record(s)\n";
        printBounds(mesh, i == 0 ? placement : nullptr, out);
        if (i == 0) {
            // The check stands left of the && so that it runs even when usable is already false;
            // swapped, an earlier problem would silence the later ones.
            usable = checkIndices(mesh, out) && usable;
            usable = checkFinite(mesh, out) && usable;
            // This is a note and not a problem: usable stays as it was.
            if (mesh.slots.empty())
                out << "    note: no material slot, so the mesh gets no material and the lit pass skips it\n";
        }
    }
    model.release();
    out << (usable ? "usable\n" : "refused\n");
    return usable;
}
