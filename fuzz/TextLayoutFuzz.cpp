// Lays out arbitrary bytes with the generated font, its metrics changed at will, and checks that every byte gets its
// quad and all are released.
#include "gui/BitmapFont.h"
#include "render/GameRenderer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<GameRenderer> renderer;
std::unique_ptr<BitmapFont> font;

void require(bool condition)
{
    if (!condition)
        abort();
}

// One glyph's metrics as the fuzzer sets them: the character, then advance, offset y and rect height.
constexpr size_t metricsRecordBytes = 13;

struct SavedMetrics {
    Glyph* glyph;
    Glyph saved;
};

// Gives glyphs of the font the metrics of the records, any 32-bit values; returns what they were.
std::vector<SavedMetrics> applyMetrics(const uint8_t* records, size_t size)
{
    std::vector<SavedMetrics> saved;
    for (size_t at = 0; at + metricsRecordBytes <= size; at += metricsRecordBytes) {
        Glyph* glyph = const_cast<Glyph*>(font->findGlyph(static_cast<char>(records[at])));
        if (glyph == nullptr)
            continue;
        saved.push_back({glyph, *glyph});
        std::memcpy(&glyph->advance, records + at + 1, 4);
        std::memcpy(&glyph->offset.y, records + at + 5, 4);
        std::memcpy(&glyph->rect.h, records + at + 9, 4);
    }
    return saved;
}

} // namespace

// The font comes from the run tree that DUNGEON_RUN_TREE names; its glyph quads need no GL to be laid out.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* runTree = getenv("DUNGEON_RUN_TREE");
    if (runTree == nullptr) {
        fprintf(stderr, "set DUNGEON_RUN_TREE to a run tree with the generated font\n");
        exit(2);
    }
    renderer = std::make_unique<GameRenderer>();
    font = std::make_unique<BitmapFont>(&renderer->overlayTextList());
    font->loadDescription((std::string(runTree) + "/assets/fonts/averia_bold_17.xml").c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first four bytes place the text anywhere, on screen or far off it.
    int16_t position[2] = {320, 640};
    const size_t header = std::min(size, sizeof position);
    std::memcpy(position, data, header);
    std::string text(reinterpret_cast<const char*>(data + header), size - header);
    text = text.c_str();
    // What follows the text's terminating zero changes the glyphs' metrics for this input only.
    const size_t metricsStart = std::min(size, header + text.size() + 1);
    const std::vector<SavedMetrics> saved = applyMetrics(data + metricsStart, size - metricsStart);

    font->layoutText(text.c_str(), position[0], position[1]);
    font->layoutText(text.c_str(), position[1], position[0]);
    require(renderer->overlayTextList().size() == 2 * text.size());
    for (const Mesh* quad : renderer->overlayTextList())
        require(quad != nullptr);
    font->releaseLaidOutText();
    require(renderer->overlayTextList().empty());
    // Later duplicates first, so that a glyph changed twice gets back what it had before this input.
    for (auto restore = saved.rbegin(); restore != saved.rend(); ++restore)
        *restore->glyph = restore->saved;
    return 0;
}
