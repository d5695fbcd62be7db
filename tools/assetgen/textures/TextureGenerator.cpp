// Makes the material images and the effect images under <assets>/texture/.
#include "textures/TextureGenerator.h"

#include "picture/PngWriter.h"
#include "textures/EffectImages.h"
#include "textures/MaterialPainters.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

// Builds one job per material and per effect image and lets up to four threads work through the
// list. A material job paints one canvas and writes three images derived from it, while an effect
// job writes a single picture. Painters run at the same time as one another, so they must not
// change shared state without a guard. The result is true only if every file was written.
struct MaterialFiles {
    MaterialCanvas (*paint)();
    const char* diffuse;
    const char* normal;
    const char* specular;
};

const MaterialFiles materialFiles[] = {
    {paintWallStones, "brickwall_stone_root_dif.png", "brickwall_stone_root_normal.png", "brickwall_stone_root_spec.png"},
    {paintFloorFlagstones, "dungeon_floor_dif.png", "dungeon_floor_normal.png", "dungeon_floor_spec.png"},
    {paintPillarBricks, "brick_pillar_dif.png", "brick_pillar_normal.png", "brick_pillar_spec.png"},
    {paintTorchHolderIron, "dungeon_torch_holder_dif.png", "dungeon_torch_holder_normal.png", "dungeon_torch_holder_spec.png"},
    {paintTorchWoodAndCloth, "torch_dif.png", "torch_normal.png", "torch_spec.png"},
    {paintPortcullisIron, "dungeon_portcullis_dif.png", "dungeon_portcullis_normal.png", "dungeon_portcullis_spec.png"},
    {paintGold, "gold_diffuse.png", "gold_normal.png", "gold_specular.png"},
    {paintDragonStone, "dragon_statue_dif.png", "dragon_statue_normal.png", "dragon_statue_spec.png"},
};

struct EffectFile {
    Picture (*paint)();
    const char* file;
};

const EffectFile effectFiles[] = {
    {paintFlameAtlas, "torch_flame.png"},
    {paintSmokePuff, "smoke_01.png"},
    {paintGlitter, "glitter_silver.png"},
};

} // namespace

bool generateTextures(const std::string& assetDirectory)
{
    const std::string folder = assetDirectory + "/texture/";
    std::vector<std::function<bool()>> jobs;
    for (const MaterialFiles& m : materialFiles) {
        // m refers to an entry of the static table, so the captured reference stays valid after
        // this loop.
        jobs.push_back([&m, folder] {
            const MaterialCanvas canvas = m.paint();
            // Each result is stored before they are combined, so a failed write does not keep the
            // other two images from being written.
            const bool diffuse = writePng(canvas.diffuseImage(), folder + m.diffuse);
            const bool normal = writePng(canvas.normalImage(), folder + m.normal);
            const bool specular = writePng(canvas.specularImage(), folder + m.specular);
            return diffuse && normal && specular;
        });
    }
    for (const EffectFile& e : effectFiles)
        jobs.push_back([&e, folder] { return writePng(e.paint(), folder + e.file); });

    // The images are independent: a few threads take them one after another.
    std::atomic<size_t> nextJob{0};
    std::atomic<bool> allWritten{true};
    // hardware_concurrency may return 0 when the count is unknown; the lower bound still gives one
    // thread.
    const unsigned threadCount = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < threadCount; ++t) {
        threads.emplace_back([&] {
            // The atomic increment hands each index to one thread only. With 11 jobs, indexes 0 to
            // 10 are run, and each thread stops at its first index past the end.
            for (size_t j = nextJob++; j < jobs.size(); j = nextJob++)
                if (!jobs[j]())
                    allWritten = false;
        });
    }
    // The threads use this function's local variables by reference, so all must finish before it
    // returns.
    for (std::thread& thread : threads)
        thread.join();
    return allWritten;
}
