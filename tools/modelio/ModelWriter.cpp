// Writes .model files in the field order that ModelData::read takes.
#include "ModelWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns a ModelFile into bytes and puts them on disk. encodeModel() appends the fields to one
// Encoder in file order; nothing in the bytes marks where a field starts, so moving a put() shifts
// what a reader takes after it. writeModel() and replaceModel() both encode first and differ in
// the disk side: one writes straight to the path, the other goes through a temporary file.
class Encoder {
public:
    template <typename T>
    void put(const T& value)
    {
        static_assert(std::is_trivially_copyable<T>::value, "only plain values are written");
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        out.insert(out.end(), bytes, bytes + sizeof(T));
    }
    void putBytes(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        out.insert(out.end(), bytes, bytes + size);
    }

    std::vector<uint8_t> out;
};

// Arrays of these go out as one block of memory, so padding would end up in the file: 4 + 4 + 12 =
// 20.
static_assert(sizeof(StoredSlot) == 20, "a material slot is 20 bytes on disk");
static_assert(sizeof(AuxRecord) == 52, "an auxiliary record is 52 bytes on disk");

} // namespace

ModelFileMesh singleMaterialMesh(const std::string& name, std::vector<ModelVertex> vertices,
                                 std::vector<uint32_t> indices, const std::string& materialName)
{
    ModelFileMesh mesh;
    mesh.storedName = name;
    mesh.vertices = std::move(vertices);
    mesh.indices = std::move(indices);
    StoredSlot slot;
    slot.nameLength = static_cast<int32_t>(materialName.size());
    mesh.slots.push_back(slot);
    return mesh;
}

std::vector<uint8_t> encodeModel(const ModelFile& model)
{
    // The format is little-endian and so is every machine we build on; the values are copied as they are.
    Encoder e;
    e.put(model.header0);
    e.put(model.header1);
    // A set meshCount is written even when it differs from the number of blocks that follow.
    e.put(model.meshCount.value_or(static_cast<int32_t>(model.meshes.size())));
    for (const ModelFileMesh& mesh : model.meshes) {
        e.put(static_cast<int32_t>(mesh.storedName.size()));
        e.putBytes(mesh.storedName.data(), mesh.storedName.size());
        e.put(mesh.block1);
        e.put(mesh.block2);
        e.put(mesh.block3);
        e.put(mesh.block4);
        e.put(mesh.word1);
        e.put(mesh.word2);
        e.put(mesh.word3);
        e.put(mesh.word4);
        e.put(static_cast<int32_t>(mesh.vertices.size()));
        e.putBytes(mesh.vertices.data(), mesh.vertices.size() * sizeof(ModelVertex));
        // Counts are of elements, not bytes: three indices write 3 and then 12 bytes.
        e.put(static_cast<int32_t>(mesh.indices.size()));
        e.putBytes(mesh.indices.data(), mesh.indices.size() * sizeof(uint32_t));
        e.put(static_cast<int32_t>(mesh.slots.size()));
        e.putBytes(mesh.slots.data(), mesh.slots.size() * sizeof(StoredSlot));
        e.put(mesh.block5);
        e.put(mesh.word5);
        e.put(mesh.block6);
        e.put(mesh.block7);
        e.put(mesh.auxCount);
        if (mesh.auxCount > 0)
            e.putBytes(mesh.aux.data(), mesh.aux.size() * sizeof(AuxRecord));
        e.put(mesh.block8);
        e.put(mesh.flagByte);
    }
    return e.out;
}

bool writeModel(const ModelFile& model, const std::string& path)
{
    const std::vector<uint8_t> bytes = encodeModel(model);
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the stream is closed after a short write too; buffered bytes may
    // fail only here.
    return fclose(file) == 0 && written;
}

bool replaceModel(const ModelFile& model, const std::string& path)
{
    const std::vector<uint8_t> bytes = encodeModel(model);
    std::string temporary = path + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0)
        return false;
    // mkstemp makes a private file; the model gets the modes a new file would have.
    const mode_t mask = umask(0);
    // umask can be read only by setting it, so the old value goes straight back. With 022 the file
    // gets 0644.
    umask(mask);
    FILE* file = fdopen(descriptor, "wb");
    // The data must reach the disk before the rename, or a crash could leave path naming an
    // incomplete file.
    bool written = file != nullptr && fchmod(descriptor, 0666 & ~mask) == 0 &&
                   fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && fflush(file) == 0 &&
                   fsync(descriptor) == 0;
    // Kept now, because closing and removing can overwrite errno.
    int failure = errno;
    // fclose closes the descriptor too; close is for a failed fdopen.
    if (file != nullptr ? fclose(file) != 0 : close(descriptor) != 0) {
        if (written)
            failure = errno;
        written = false;
    }
    if (written && std::rename(temporary.c_str(), path.c_str()) != 0) {
        failure = errno;
        written = false;
    }
    if (!written) {
        std::remove(temporary.c_str());
        errno = failure;
    }
    return written;
}
