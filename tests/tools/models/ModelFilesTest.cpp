// The generator writes the nine model files, the same bytes on every run.
#include "assets/ModelData.h"
#include "models/ModelCatalog.h"
#include "models/ModelGenerator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Generates models into a temporary folder and holds the files on disk against what
// buildLevelModels returns in memory. One test compares the raw bytes of two runs and a few words
// at fixed offsets, one makes the output folder impossible to create, and one parses the files
// with ModelData::read. The fixture empties its folder before and after a test, so no test sees
// another's output.
std::vector<uint8_t> fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Copies the bytes out because the offset need not be aligned for an int32_t. Nothing is checked
// here: the caller keeps offset + 4 within the vector.
int32_t int32At(const std::vector<uint8_t>& bytes, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

class ModelFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the folder, so tests run in separate processes at once do not
        // delete each other's files.
        root = std::filesystem::temp_directory_path() /
               ("model-files-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::filesystem::path root;
};

} // namespace

TEST_F(ModelFiles, EveryModelIsWrittenTheSameOnEveryRun)
{
    ASSERT_TRUE(generateModels((root / "first").string()));
    ASSERT_TRUE(generateModels((root / "second").string()));
    for (const GeneratedModel& model : buildLevelModels()) {
        const std::vector<uint8_t> first = fileBytes(root / "first" / "model" / model.fileName);
        const std::vector<uint8_t> second = fileBytes(root / "second" / "model" / model.fileName);
        // A file that cannot be opened gives an empty vector, so without this check two missing
        // files would compare as equal.
        ASSERT_FALSE(first.empty()) << model.fileName;
        EXPECT_TRUE(first == second) << model.fileName;
        // One mesh, its stored name, then the vertex count after the 64 bytes of unused blocks and words.
        EXPECT_EQ(int32At(first, 8), 1) << model.fileName;
        // The name's length shifts what follows it: a 5-byte name starts at 16, ends at 21 and
        // puts the vertex count at 21 + 64 = 85.
        const int32_t nameLength = int32At(first, 12);
        EXPECT_EQ(std::string(first.begin() + 16, first.begin() + 16 + nameLength), model.meshName);
        EXPECT_EQ(int32At(first, 16 + static_cast<size_t>(nameLength) + 64),
                  static_cast<int32_t>(model.mesh.vertices.size()))
            << model.fileName;
    }
}

TEST_F(ModelFiles, AnUnwritableFolderIsReported)
{
    std::filesystem::create_directories(root);
    // An ordinary file holds the name the folder needs, so creating the folder fails whatever
    // rights the user has.
    std::ofstream(root / "model") << "a file where the folder should be";
    EXPECT_FALSE(generateModels(root.string()));
}

TEST_F(ModelFiles, EveryModelReadsBackAsBuilt)
{
    ASSERT_TRUE(generateModels(root.string()));
    for (const GeneratedModel& model : buildLevelModels()) {
        FILE* file = fopen((root / "model" / model.fileName).c_str(), "rb");
        ASSERT_NE(file, nullptr) << model.fileName;
        const ResourceName meshName{static_cast<int32_t>(model.meshName.size()), model.meshName.data()};
        const ResourceName materialName{static_cast<int32_t>(model.materialName.size()), model.materialName.data()};
        ModelData data;
        data.meshCount = 0;
        ASSERT_TRUE(data.read(meshName, materialName, file)) << model.fileName;
        ASSERT_EQ(data.meshCount, 1) << model.fileName;
        const MeshRecord& mesh = data.meshes[0];
        // This check has to be fatal, since the memcmp below reads as many vertices from the
        // file's side as the built model has.
        ASSERT_EQ(mesh.vertexCount, static_cast<int32_t>(model.mesh.vertices.size())) << model.fileName;
        EXPECT_EQ(std::memcmp(mesh.vertices.data(), model.mesh.vertices.data(),
                              model.mesh.vertices.size() * sizeof(ModelVertex)),
                  0)
            << model.fileName;
        EXPECT_EQ(mesh.indices, model.mesh.indices) << model.fileName;
        ASSERT_EQ(mesh.slotCount, 1) << model.fileName;
        EXPECT_TRUE(mesh.slots[0].name.equals(materialName)) << model.fileName;
        data.release();
    }
}
