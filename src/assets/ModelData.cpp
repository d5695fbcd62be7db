// Reads a .model file field by field into a ModelData, refusing counts that the file cannot hold.
#include "assets/ModelData.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <type_traits>

namespace {

// The smallest mesh block: every fixed field present, a stored name of length 0 and all counts 0.
constexpr uint64_t minimumMeshBlockBytes = 4 + 4 * 12 + 4 * 4 + 4 + 4 + 4 + 12 + 4 + 12 + 12 + 4 + 12 + 1;
constexpr uint64_t storedSlotBytes = 20;

// When the stream cannot tell its size, arrays grow by this many bytes per read, so bad counts stay cheap.
constexpr uint64_t unknownSizeChunkBytes = 1 << 20;
// A stream that never ends, such as a device, is given up on after this many bytes: far more than our models.
constexpr uint64_t unknownSizeLargestBytes = uint64_t{256} << 20;

struct FileCloser {
    void operator()(FILE* file) const { fclose(file); }
};

// A stream with the number of bytes still unread, when the stream can tell it.
class Input {
public:
    explicit Input(FILE* stream)
        : file(stream)
    {
        // A device or pipe may seek and tell 0 all the same: of descriptors, only a regular file's size is known.
        // Streams in memory have no descriptor and tell their size truly.
        const int descriptor = fileno(stream);
        struct stat status = {};
        if (descriptor >= 0 && (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)))
            return;
        const long start = ftell(stream);
        if (start < 0 || fseek(stream, 0, SEEK_END) != 0)
            return;
        const long end = ftell(stream);
        if (fseek(stream, start, SEEK_SET) != 0 || end < start)
            return;
        remaining = static_cast<uint64_t>(end - start);
        sizeKnown = true;
    }

    // False unless all count items of itemSize bytes were read.
    bool readItems(void* destination, size_t itemSize, size_t count)
    {
        // An empty array has no buffer, and fread must never be handed a null one.
        if (count == 0)
            return true;
        if (!sizeKnown && static_cast<uint64_t>(itemSize) * count > unknownSizeLargestBytes - consumed)
            return false;
        if (fread(destination, itemSize, count, file.get()) != count)
            return false;
        if (sizeKnown)
            remaining -= static_cast<uint64_t>(itemSize) * count;
        else
            consumed += static_cast<uint64_t>(itemSize) * count;
        return true;
    }

    template <typename T>
    bool readValue(T& value)
    {
        static_assert(std::is_trivially_copyable<T>::value, "only plain values are read as bytes");
        return readItems(&value, sizeof(T), 1);
    }

    // False when the file certainly holds fewer than byteCount more bytes, or a stream of unknown size would pass
    // its bound.
    bool mayHold(uint64_t byteCount) const
    {
        return sizeKnown ? byteCount <= remaining : byteCount <= unknownSizeLargestBytes - consumed;
    }
    bool knowsSize() const { return sizeKnown; }

    // Reads count items of sizeof(T) bytes; a negative count or one that cannot fit fails before allocating.
    template <typename T>
    bool readArray(std::vector<T>& items, int32_t count)
    {
        // GLM's vectors have user-written copies under GLM_FORCE_CTOR_INIT but are plain floats in memory.
        static_assert(std::is_standard_layout<T>::value, "only plain values are read as bytes");
        if (count < 0)
            return false;
        const uint64_t byteCount = static_cast<uint64_t>(count) * sizeof(T);
        if (!mayHold(byteCount) || byteCount > std::numeric_limits<size_t>::max())
            return false;
        if (sizeKnown) {
            items.resize(static_cast<size_t>(count));
            return readItems(items.data(), sizeof(T), items.size());
        }
        const size_t chunk = static_cast<size_t>(unknownSizeChunkBytes / sizeof(T));
        size_t done = 0;
        while (done < static_cast<size_t>(count)) {
            const size_t step = std::min(chunk, static_cast<size_t>(count) - done);
            items.resize(done + step);
            if (!readItems(items.data() + done, sizeof(T), step))
                return false;
            done += step;
        }
        return true;
    }

    // Reads and drops a stored name.
    bool skipName(int32_t length)
    {
        std::vector<char> characters;
        return readArray(characters, length);
    }

private:
    std::unique_ptr<FILE, FileCloser> file;
    uint64_t remaining = 0;
    uint64_t consumed = 0;
    bool sizeKnown = false;
};

bool readSlots(Input& in, MeshRecord& mesh, ResourceName materialName)
{
    if (mesh.slotCount < 0 || !in.mayHold(static_cast<uint64_t>(mesh.slotCount) * storedSlotBytes))
        return false;
    // Without a known size the slots are added one by one as the file proves to hold them.
    if (in.knowsSize())
        mesh.slots.reserve(static_cast<size_t>(mesh.slotCount));
    for (int32_t i = 0; i < mesh.slotCount; ++i) {
        MaterialSlot& slot = mesh.slots.emplace_back();
        int32_t storedNameLength = 0;
        if (!in.readValue(storedNameLength) || !in.readValue(slot.nameReference) || !in.readValue(slot.extra))
            return false;
    }
    if (!mesh.slots.empty())
        mesh.slots[0].name = materialName;
    return true;
}

bool readMesh(Input& in, MeshRecord& mesh, ResourceName meshName, ResourceName materialName)
{
    int32_t storedNameLength = 0;
    if (!in.readValue(storedNameLength) || !in.skipName(storedNameLength))
        return false;
    mesh.name = meshName;
    if (!in.readValue(mesh.block1) || !in.readValue(mesh.block2) || !in.readValue(mesh.block3) ||
        !in.readValue(mesh.block4))
        return false;
    if (!in.readValue(mesh.word1) || !in.readValue(mesh.word2) || !in.readValue(mesh.word3) ||
        !in.readValue(mesh.word4))
        return false;
    if (!in.readValue(mesh.vertexCount) || !in.readArray(mesh.vertices, mesh.vertexCount))
        return false;
    if (!in.readValue(mesh.indexCount) || !in.readArray(mesh.indices, mesh.indexCount))
        return false;
    if (!in.readValue(mesh.slotCount) || !readSlots(in, mesh, materialName))
        return false;
    if (!in.readValue(mesh.block5) || !in.readValue(mesh.word5) || !in.readValue(mesh.block6) ||
        !in.readValue(mesh.block7))
        return false;
    if (!in.readValue(mesh.auxCount))
        return false;
    if (mesh.auxCount > 0 && !in.readArray(mesh.aux, mesh.auxCount))
        return false;
    return in.readValue(mesh.block8) && in.readValue(mesh.flagByte);
}

} // namespace

std::optional<uint32_t> MeshRecord::indexBeyondVertices() const
{
    const auto largest = std::max_element(indices.begin(), indices.end());
    if (largest == indices.end() || *largest < vertices.size())
        return std::nullopt;
    return *largest;
}

bool ModelData::read(ResourceName meshName, ResourceName materialName, FILE* file)
{
    if (file == nullptr)
        return false;
    Input in(file);
    meshes = {};
    if (!in.readValue(header0) || !in.readValue(header1) || !in.readValue(meshCount))
        return false;
    if (meshCount <= 0)
        return true;
    if (!in.mayHold(static_cast<uint64_t>(meshCount) * minimumMeshBlockBytes))
        return false;
    // Without a known size the records are added one by one as the file proves to hold them.
    if (in.knowsSize())
        meshes.reserve(static_cast<size_t>(meshCount));
    for (int32_t i = 0; i < meshCount; ++i) {
        if (!readMesh(in, meshes.emplace_back(), meshName, materialName))
            return false;
    }
    return true;
}

void ModelData::release()
{
    meshes = {};
    meshCount = 0;
}
