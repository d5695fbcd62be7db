// An effect whose image cannot be read stops the program with the image error, before any GL work.
#include "particles/GlitterEffect.h"
#include "particles/ParticleEmitter.h"
#include "particles/TorchFlames.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// Runs the construction in a directory without assets, with standard output joined to the error stream
// so that the message can be matched.
void constructWithoutAssets(const std::function<void()>& construct)
{
    char directory[] = "/tmp/no_assets_XXXXXX";
    if (mkdtemp(directory) == nullptr || chdir(directory) != 0)
        std::exit(99);
    dup2(2, 1);
    construct();
    std::exit(0);
}

}

TEST(MissingEffectImage, EndsTheProcessWithTheImageError)
{
    struct Case {
        const char* what;
        std::function<void()> construct;
    };
    const Case cases[] = {
        {"emitter", [] { ParticleEmitter emitter("assets/texture/smoke_01.png", 1.0f); }},
        {"glitter", [] { GlitterEffect glitter; }},
        {"torch flames", [] { TorchFlames flames; }},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(constructWithoutAssets(c.construct), testing::ExitedWithCode(1), "Image load error: [^\n]+$")
            << c.what;
    }
}
