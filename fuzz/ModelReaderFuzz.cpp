// Feeds arbitrary bytes to the model reader as a file, and checks what a successful read promises.
#include "assets/ModelData.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

const char meshChars[] = "mesh";
const char materialChars[] = "material";
const ResourceName meshName{4, meshChars};
const ResourceName materialName{8, materialChars};

FILE* openBytes(const uint8_t* data, size_t size)
{
    // fmemopen refuses an empty buffer; an empty file reads the same.
    if (size == 0)
        return fopen("/dev/null", "rb");
    return fmemopen(const_cast<uint8_t*>(data), size, "rb");
}

// A pipe cannot tell its size, so the reader meets the counts without knowing what the file can hold.
FILE* pipeBytes(const uint8_t* data, size_t size)
{
    int fds[2];
    if (pipe(fds) != 0)
        abort();
    // Inputs are kept below the pipe's buffer, so the whole of one is written before it is read.
    if (size > 0 && write(fds[1], data, size) != static_cast<ssize_t>(size))
        abort();
    close(fds[1]);
    return fdopen(fds[0], "rb");
}

void require(bool condition)
{
    if (!condition)
        abort();
}

// Every array holds exactly its count, and the caller's names replace the stored ones.
void checkConsistent(const ModelData& model)
{
    require(model.meshCount <= 0 ? model.meshes.empty() : model.meshes.size() == static_cast<size_t>(model.meshCount));
    for (const MeshRecord& mesh : model.meshes) {
        require(mesh.name.chars == meshChars);
        require(mesh.vertices.size() == static_cast<size_t>(mesh.vertexCount));
        require(mesh.indices.size() == static_cast<size_t>(mesh.indexCount));
        require(mesh.slots.size() == static_cast<size_t>(mesh.slotCount));
        require(mesh.slots.empty() || mesh.slots[0].name.chars == materialChars);
        require(mesh.aux.size() == static_cast<size_t>(mesh.auxCount > 0 ? mesh.auxCount : 0));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ModelData model;
    const bool first = model.read(meshName, materialName, openBytes(data, size));
    if (first)
        checkConsistent(model);
    model.release();
    // Reading into the released model again gives the same answer.
    const bool second = model.read(meshName, materialName, openBytes(data, size));
    require(first == second);
    model.release();
    // A stream of unknown size gives the same answer, and no count in it allocates more than it holds.
    const bool piped = model.read(meshName, materialName, pipeBytes(data, size));
    require(piped == first);
    if (piped)
        checkConsistent(model);
    model.release();
    return 0;
}
