// Lays out arbitrary bytes with the generated font, and checks that every byte gets its quad and all are released.
#include "gui/BitmapFont.h"
#include "render/GameRenderer.h"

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
    font = std::make_unique<BitmapFont>(renderer.get());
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

    font->layoutText(text.c_str(), position[0], position[1]);
    font->layoutText(text.c_str(), position[1], position[0]);
    require(renderer->overlayText.size() == 2 * text.size());
    for (const Mesh* quad : renderer->overlayText)
        require(quad != nullptr);
    font->releaseLaidOutText();
    require(renderer->overlayText.empty());
    return 0;
}
