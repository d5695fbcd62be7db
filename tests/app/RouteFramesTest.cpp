// The route's frames as the film makes them, every 10th of the whole built-in route with its fixed step and seed,
// held against the hashes kept in tests/app/route_frames.txt: a changed pixel anywhere on the route fails here.
//
// When the picture changes on purpose, run `make route-frames` (the suite with DUNGEON_UPDATE_ROUTE_FRAMES=1 set),
// look at the frames it leaves in the artefact folder beside the old ones, and commit the list with the README's
// pictures (`make docs-pictures`) in the same change.
#include "app/DemoScene.h"
#include "support/BuildPaths.h"
#include "support/FrameGrabber.h"
#include "support/GlTest.h"
#include "support/PictureFiles.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

using RouteFrames = GlTest;

namespace {

// As dungeon-film --every 10 --seconds 44 films it: the route takes about 42 s.
const float frameTime = 1.0f / 60.0f;
const long frameCount = 2640;
const long every = 10;

// FNV-1a over the size and the red, green and blue of every pixel: the frame as the window shows it.
uint64_t frameHash(const Picture& picture)
{
    uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](uint8_t byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    for (int value : {picture.width, picture.height})
        for (int shift = 0; shift < 32; shift += 8)
            add(static_cast<uint8_t>(value >> shift));
    for (size_t i = 0; i < picture.rgba.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            add(picture.rgba[i + c]);
    return hash;
}

std::string listPath()
{
    return std::string(buildpaths::sourceDir) + "/tests/app/route_frames.txt";
}

// Frame number to hash; lines starting with # are comments.
std::map<long, uint64_t> readList(const std::string& path)
{
    std::map<long, uint64_t> hashes;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        long frame = 0;
        std::string hex;
        if (fields >> frame >> hex)
            hashes[frame] = std::stoull(hex, nullptr, 16);
    }
    return hashes;
}

void writeList(const std::string& path, const std::map<long, uint64_t>& hashes)
{
    std::ofstream out(path);
    out << "# The built-in route's frames, every 10th, fixed step 1/60 s and seed 1: frame number and FNV-1a hash of\n"
           "# its pixels. Made by `make route-frames`; see tests/app/RouteFramesTest.cpp.\n";
    for (const auto& [frame, hash] : hashes) {
        char line[64];
        snprintf(line, sizeof line, "%ld %016" PRIx64 "\n", frame, hash);
        out << line;
    }
}

} // namespace

TEST_F(RouteFrames, EveryTenthFrameOfTheRouteKeepsItsHash)
{
    const bool update = getenv("DUNGEON_UPDATE_ROUTE_FRAMES") != nullptr;
    const std::map<long, uint64_t> kept = readList(listPath());
    if (!update) {
        ASSERT_EQ(kept.size(), static_cast<size_t>(frameCount / every)) << "no whole list of the route's frames at "
                                                                        << listPath();
    }

    std::map<long, uint64_t> filmed;
    long firstChanged = 0;
    Picture firstChangedPicture;
    srand(1);
    FrameGrabber grabber(*window);
    {
        DemoScene scene(window);
        // Drawing changes nothing of the scene's state, so only the frames kept are drawn.
        for (long n = 1; n <= frameCount; ++n) {
            if (n % every != 0) {
                scene.update(frameTime);
                continue;
            }
            stepScene(scene, frameTime, &grabber);
            filmed[n] = frameHash(grabber.picture);
            const auto at = kept.find(n);
            if (firstChanged == 0 && (at == kept.end() || at->second != filmed[n])) {
                firstChanged = n;
                firstChangedPicture = grabber.picture;
            }
        }
    }
    if (update) {
        writeList(listPath(), filmed);
        return;
    }
    long changed = 0;
    for (const auto& [frame, hash] : filmed)
        changed += kept.count(frame) == 0 || kept.at(frame) != hash ? 1 : 0;
    if (firstChanged != 0)
        saveArtefact(firstChangedPicture, "route_frame_" + std::to_string(firstChanged));
    EXPECT_EQ(changed, 0) << changed << " of the route's " << filmed.size() << " kept frames changed, the first at frame "
                          << firstChanged << " (kept as an artefact); if the change is meant, run make route-frames";
}
