// Reading .model files made by our writer: whole files, every truncation, odd counts and hostile counts.
#include "assets/ModelData.h"
#include "ModelWriter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

const char meshChars[] = "wall";
const char materialChars[] = "stone";
const ResourceName meshName{4, meshChars};
const ResourceName materialName{5, materialChars};

ModelVertex vertexAt(float x)
{
    ModelVertex v;
    v.position = glm::vec4(x, 1.0f, 2.0f, 1.0f);
    v.uv1 = glm::vec4(0.25f, 0.75f, 0.0f, 0.0f);
    v.boneWeight = glm::vec4(x * 2.0f);
    return v;
}

// Gives consecutive bytes, so a block read one byte off no longer matches: blockOf(10) holds 10 to
// 21, and blocks from different starts differ at each position.
Block12 blockOf(uint8_t first)
{
    Block12 block = {};
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(first + i);
    return block;
}

// Two meshes that differ in every field, the second with auxiliary records and two slots.
ModelFile twoMeshFile()
{
    ModelFile file;
    file.header0 = 0x11223344;
    file.header1 = -7;
    ModelFileMesh first = singleMaterialMesh("first", {vertexAt(1), vertexAt(2), vertexAt(3)}, {0, 1, 2}, "stone");
    first.block1 = blockOf(10);
    first.block4 = blockOf(40);
    first.word1 = 0xA1;
    first.word4 = 0xA4;
    first.word5 = 0xA5;
    first.block8 = blockOf(80);
    first.flagByte = 0x5A;
    ModelFileMesh second = singleMaterialMesh("", {vertexAt(4)}, {0, 0, 0, 0, 0, 0}, "other material");
    second.slots.push_back(StoredSlot{3, 0xDEADBEEF, blockOf(90)});
    // auxCount is a field of its own beside the aux vector, so the two are set to match here;
    // OddButValidShapes sets the count alone to store a negative one.
    second.auxCount = 2;
    second.aux.resize(2);
    second.aux[1].bytes[51] = 0x77;
    second.block7 = blockOf(70);
    second.flagByte = 0xFF;
    file.meshes = {first, second};
    return file;
}

struct ReadResult {
    bool ok = false;
    ModelData model;
};

// Does not close the stream, because model.read closes it on success and on failure. The records
// keep pointing at the characters of meshName and materialName, which outlive them as globals.
ReadResult readBytes(const std::vector<uint8_t>& bytes)
{
    ReadResult result;
    // fmemopen refuses a zero-sized buffer; an empty file is a file of one byte opened past its end.
    static uint8_t empty = 0;
    FILE* file = bytes.empty() ? fmemopen(&empty, 1, "rb") : fmemopen(const_cast<uint8_t*>(bytes.data()), bytes.size(), "rb");
    if (bytes.empty())
        fseek(file, 1, SEEK_SET);
    result.ok = result.model.read(meshName, materialName, file);
    return result;
}

// Overwrites four bytes in place; offset + 4 must lie within the vector. memcpy is used because a
// count may start at an unaligned offset, such as 82 after a two-character name.
void putInt(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

// Byte offsets into a file of one mesh whose stored name has nameLength characters.
size_t vertexCountOffset(size_t nameLength) { return 12 + 4 + nameLength + 64; }

} // namespace

TEST(ModelData, WholeFileReadsEveryField)
{
    const ReadResult r = readBytes(encodeModel(twoMeshFile()));
    ASSERT_TRUE(r.ok);
    const ModelData& m = r.model;
    EXPECT_EQ(m.header0, 0x11223344);
    EXPECT_EQ(m.header1, -7);
    ASSERT_EQ(m.meshCount, 2);
    ASSERT_EQ(m.meshes.size(), 2u);
    const MeshRecord& a = m.meshes[0];
    EXPECT_EQ(a.block1, blockOf(10));
    EXPECT_EQ(a.block4, blockOf(40));
    EXPECT_EQ(a.word1, 0xA1u);
    EXPECT_EQ(a.word4, 0xA4u);
    EXPECT_EQ(a.word5, 0xA5u);
    EXPECT_EQ(a.block8, blockOf(80));
    EXPECT_EQ(a.flagByte, 0x5A);
    ASSERT_EQ(a.vertexCount, 3);
    ASSERT_EQ(a.vertices.size(), 3u);
    // The third vertex starts 2 * 176 = 352 bytes into the vertex data, so a wrong vertex size
    // would show here.
    EXPECT_EQ(a.vertices[2].position, glm::vec4(3.0f, 1.0f, 2.0f, 1.0f));
    EXPECT_EQ(a.vertices[2].uv1, glm::vec4(0.25f, 0.75f, 0.0f, 0.0f));
    EXPECT_EQ(a.vertices[2].boneWeight, glm::vec4(6.0f));
    EXPECT_EQ(a.indices, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(a.indexCount, 3);
    ASSERT_EQ(a.slotCount, 1);
    EXPECT_EQ(a.auxCount, 0);
    EXPECT_TRUE(a.aux.empty());
    const MeshRecord& b = m.meshes[1];
    EXPECT_EQ(b.vertices[0].position.x, 4.0f);
    EXPECT_EQ(b.indexCount, 6);
    ASSERT_EQ(b.slotCount, 2);
    ASSERT_EQ(b.slots.size(), 2u);
    EXPECT_EQ(b.slots[1].nameReference, 0xDEADBEEFu);
    EXPECT_EQ(b.slots[1].extra, blockOf(90));
    EXPECT_EQ(b.block7, blockOf(70));
    ASSERT_EQ(b.aux.size(), 2u);
    EXPECT_EQ(b.aux[1].bytes[51], 0x77);
    EXPECT_EQ(b.flagByte, 0xFF);
}

// The stored names are dropped: every mesh and every slot 0 carries the caller's names.
TEST(ModelData, EveryMeshTakesTheCallersNames)
{
    const ReadResult r = readBytes(encodeModel(twoMeshFile()));
    ASSERT_TRUE(r.ok);
    for (const MeshRecord& mesh : r.model.meshes) {
        EXPECT_EQ(mesh.name.chars, meshChars);
        EXPECT_EQ(mesh.name.length, 4);
        EXPECT_EQ(mesh.slots[0].name.chars, materialChars);
        EXPECT_EQ(mesh.slots[0].name.length, 5);
    }
    // A slot after the first gets no material name: it keeps its nameReference, and its characters
    // stay null.
    EXPECT_EQ(r.model.meshes[1].slots[1].name.chars, nullptr);
}

TEST(ModelData, EveryPrefixFailsAndTrailingBytesAreIgnored)
{
    const std::vector<uint8_t> whole = encodeModel(twoMeshFile());
    // Starts at length 0, which readBytes turns into a stream already at its end, and stops one
    // byte short of the whole file, so cuts fall inside fields as well as between them.
    for (size_t length = 0; length < whole.size(); ++length) {
        ReadResult r = readBytes(std::vector<uint8_t>(whole.begin(), whole.begin() + length));
        EXPECT_FALSE(r.ok) << "prefix of " << length << " bytes";
        r.model.release();
    }
    std::vector<uint8_t> longer = whole;
    longer.insert(longer.end(), {1, 2, 3, 4, 5, 6, 7, 8, 9});
    const ReadResult r = readBytes(longer);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.model.meshes[1].flagByte, 0xFF);
}

TEST(ModelData, OddButValidShapes)
{
    struct Case {
        const char* what;
        ModelFile file;
        size_t meshes;
    };
    ModelFile noMeshes;
    noMeshes.meshCount = 0;
    // Two complete meshes still follow the count of -3, and they are left unread like other
    // trailing bytes.
    ModelFile negativeMeshes = twoMeshFile();
    negativeMeshes.meshCount = -3;
    ModelFile emptyMesh;
    emptyMesh.meshes = {singleMaterialMesh("empty", {}, {}, "stone")};
    ModelFile noSlot;
    noSlot.meshes = {singleMaterialMesh("bare", {vertexAt(1)}, {0}, "stone")};
    noSlot.meshes[0].slots.clear();
    ModelFile negativeAux = emptyMesh;
    negativeAux.meshes[0].auxCount = -5;
    negativeAux.meshes[0].flagByte = 9;
    ModelFile longName = emptyMesh;
    longName.meshes[0].storedName = std::string(3000, 'x');
    longName.meshes[0].flagByte = 9;
    const Case cases[] = {
        {"meshCount 0", noMeshes, 0},          {"negative meshCount", negativeMeshes, 0},
        {"no vertices or indices", emptyMesh, 1}, {"no slot", noSlot, 1},
        {"negative auxCount", negativeAux, 1}, {"long stored name", longName, 1},
    };
    for (const Case& c : cases) {
        ReadResult r = readBytes(encodeModel(c.file));
        EXPECT_TRUE(r.ok) << c.what;
        EXPECT_EQ(r.model.meshes.size(), c.meshes) << c.what;
        if (c.meshes == 1) {
            const MeshRecord& mesh = r.model.meshes[0];
            EXPECT_EQ(mesh.vertices.size(), c.file.meshes[0].vertices.size()) << c.what;
            EXPECT_EQ(mesh.slots.size(), c.file.meshes[0].slots.size()) << c.what;
            EXPECT_TRUE(mesh.aux.empty()) << c.what;
            EXPECT_EQ(mesh.flagByte, c.file.meshes[0].flagByte) << c.what;
            EXPECT_EQ(mesh.name.chars, meshChars) << c.what;
        }
        r.model.release();
    }
}

// Counts patched into a small valid file: negative ones and ones the file cannot hold fail before allocating.
TEST(ModelData, HostileCountsFail)
{
    ModelFile file;
    file.meshes = {singleMaterialMesh("ab", {vertexAt(1)}, {0, 0, 0}, "stone")};
    const std::vector<uint8_t> valid = encodeModel(file);
    // Three four-byte header fields come first, with meshCount at offset 8, so the name length
    // stands at 12. The other offsets come to 12 + 4 + 2 + 64 = 82 for vertexCount, 82 + 4 + 176 =
    // 262 for indexCount, 262 + 4 + 12 = 278 for slotCount and 278 + 4 + 60 = 342 for auxCount.
    const size_t nameLength = 12;
    const size_t vertexCount = vertexCountOffset(2);
    const size_t indexCount = vertexCount + 4 + 176;
    const size_t slotCount = indexCount + 4 + 12;
    const size_t auxCount = slotCount + 4 + 20 + 40;
    struct Case {
        const char* what;
        size_t offset;
        int32_t value;
    };
    // Negative meshCount and auxCount are not listed because OddButValidShapes accepts them as
    // zero. 0x40000001 indices of four bytes come to 0x100000004, which cut to 32 bits is 4 and
    // would seem to fit. A meshCount of 2 stays within the bound on mesh records below, since 2 *
    // 137 = 274 bytes is less than the file, but the bytes of a second mesh are not there.
    const Case cases[] = {
        {"negative name length", nameLength, -1},
        {"name longer than the file", nameLength, 0x7fffffff},
        {"negative vertexCount", vertexCount, -1},
        {"vertexCount far beyond the file", vertexCount, 0x7fffffff},
        {"vertexCount one beyond the file", vertexCount, 2},
        {"negative indexCount", indexCount, -2},
        {"indexCount whose bytes overflow 32 bits", indexCount, 0x40000001},
        {"negative slotCount", slotCount, -1},
        {"slotCount beyond the file", slotCount, 0x7fffffff},
        {"auxCount beyond the file", auxCount, 0x7fffffff},
        {"meshCount beyond the file", 8, 0x7fffffff},
        {"meshCount one more than stored", 8, 2},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = valid;
        putInt(bytes, c.offset, c.value);
        ReadResult r = readBytes(bytes);
        EXPECT_FALSE(r.ok) << c.what;
        // Capacity is checked rather than size, since a reserve for a refused count would leave
        // the size at zero. The limits are the one vertex, three indices and one slot that the
        // file holds.
        for (const MeshRecord& mesh : r.model.meshes) {
            EXPECT_LE(mesh.vertices.capacity(), 1u) << c.what;
            EXPECT_LE(mesh.indices.capacity(), 3u) << c.what;
            EXPECT_LE(mesh.slots.capacity(), 1u) << c.what;
            EXPECT_TRUE(mesh.aux.empty()) << c.what;
        }
        // Mesh records are made only as many as the file could hold at their smallest, 137 bytes each.
        EXPECT_LE(r.model.meshes.capacity() * 137, bytes.size()) << c.what;
        r.model.release();
    }
}

TEST(ModelData, ReadsAgainAfterRelease)
{
    const std::vector<uint8_t> bytes = encodeModel(twoMeshFile());
    // 400 bytes end inside the first mesh's vertices, which run from offset 89 to 617, so the read
    // fails partway through a mesh.
    ReadResult r = readBytes(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 400));
    EXPECT_FALSE(r.ok);
    r.model.release();
    EXPECT_TRUE(r.model.meshes.empty());
    // Opened here and not through readBytes, which would start a new ModelData; this read must go
    // into the one that failed and was released.
    FILE* file = fmemopen(const_cast<uint8_t*>(bytes.data()), bytes.size(), "rb");
    ASSERT_TRUE(r.model.read(meshName, materialName, file));
    EXPECT_EQ(r.model.meshes.size(), 2u);
    r.model.release();
    EXPECT_TRUE(r.model.meshes.empty());
}

namespace {

// Writes the bytes into a pipe, which cannot tell its size, and reads the model from its other end.
bool readThroughPipe(const std::vector<uint8_t>& bytes)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    FILE* writer = fdopen(fds[1], "wb");
    // The pipe buffer holds the small file, so it is written before the reader starts.
    const bool written = fwrite(bytes.data(), 1, bytes.size(), writer) == bytes.size();
    // Flushes what stdio still buffers and closes the only writing end; with it open, the reader
    // would wait for more bytes instead of meeting the end of the stream. A file larger than the
    // pipe's buffer would block here or in fwrite, as nothing reads yet.
    fclose(writer);
    ModelData model;
    const bool ok = model.read(meshName, materialName, fdopen(fds[0], "rb"));
    model.release();
    return written && ok;
}

} // namespace

// A stream without a known size is read whole, and every count it does not hold is refused without
// allocating for it first.
TEST(ModelData, StreamOfUnknownSize)
{
    const std::vector<uint8_t> bytes = encodeModel(twoMeshFile());
    EXPECT_TRUE(readThroughPipe(bytes));
    // The first mesh has a stored name of five characters, so these offsets come to 85, 617, 633
    // and 697.
    const size_t vertexCount = vertexCountOffset(5);
    const size_t indexCount = vertexCount + 4 + 3 * 176;
    const size_t slotCount = indexCount + 4 + 3 * 4;
    const size_t auxCount = slotCount + 4 + 20 + 40;
    struct Case {
        const char* what;
        size_t offset;
    };
    const Case cases[] = {
        {"meshCount", 8},           {"name length", 12},      {"vertexCount", vertexCount},
        {"indexCount", indexCount}, {"slotCount", slotCount}, {"auxCount", auxCount},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> huge = bytes;
        putInt(huge, c.offset, 0x7fffffff);
        EXPECT_FALSE(readThroughPipe(huge)) << c.what;
    }
}

// The reader owns the stream it is given: success, truncation and refused counts all close it.
TEST(ModelData, ClosesTheFileOnEveryPath)
{
    const std::vector<uint8_t> whole = encodeModel(twoMeshFile());
    std::vector<uint8_t> hostile = whole;
    putInt(hostile, vertexCountOffset(5), -1);
    ModelFile noMeshes;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool ok;
    };
    const Case cases[] = {
        {"whole file", whole, true},
        {"no meshes", encodeModel(noMeshes), true},
        {"cut in the header", std::vector<uint8_t>(whole.begin(), whole.begin() + 6), false},
        {"cut in the last field", std::vector<uint8_t>(whole.begin(), whole.end() - 1), false},
        {"negative vertexCount", hostile, false},
        {"empty file", {}, false},
    };
    // mkstemp writes the chosen name over the six X characters, so this must be a writable array.
    // The file it opens is closed at once, since each case reopens the path.
    char path[] = "/tmp/model_close_XXXXXX";
    const int scratch = mkstemp(path);
    ASSERT_GE(scratch, 0);
    close(scratch);
    for (const Case& c : cases) {
        FILE* out = fopen(path, "wb");
        ASSERT_NE(out, nullptr);
        if (!c.bytes.empty())
            fwrite(c.bytes.data(), 1, c.bytes.size(), out);
        fclose(out);
        FILE* file = fopen(path, "rb");
        ASSERT_NE(file, nullptr);
        // Taken before the read, because the FILE pointer may not be used once the stream is
        // closed. A real file is needed: a stream from fmemopen has no descriptor to ask about.
        const int descriptor = fileno(file);
        ModelData model;
        EXPECT_EQ(model.read(meshName, materialName, file), c.ok) << c.what;
        // F_GETFD on a closed descriptor fails with EBADF; clearing errno keeps an older value
        // from passing for it. The check comes before anything else opens a file, which could take
        // over the same number.
        errno = 0;
        EXPECT_EQ(fcntl(descriptor, F_GETFD), -1) << c.what;
        EXPECT_EQ(errno, EBADF) << c.what;
        model.release();
    }
    unlink(path);
}

// A device seeks and tells 0 like an empty file; taken as a known size, the count of bytes left went below zero and
// random counts were believed. Its size is unknown, so every read ends at a count the bytes do not bear out.
TEST(ModelDataDevice, RandomBytesFromADeviceAreRefusedWithoutExhaustingMemory)
{
    const ResourceName name{4, "mesh"};
    for (int attempt = 0; attempt < 50; ++attempt) {
        ModelData model;
        // Starts as true so that an exception, which skips the assignment, cannot look like a
        // refusal.
        bool read = true;
        EXPECT_NO_THROW(read = model.read(name, name, fopen("/dev/urandom", "rb"))) << "attempt " << attempt;
        // About half of the random counts are zero or negative and give a valid model without
        // meshes, so a refusal is required only for a positive one.
        if (model.meshCount > 0) {
            EXPECT_FALSE(read) << "attempt " << attempt;
        }
        model.release();
    }
}
