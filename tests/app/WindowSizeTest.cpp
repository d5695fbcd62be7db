// The window at the user's size, as a user makes it on a desktop: dragged to a new size, put on the full screen and
// back; each F12 shot has the window's size, the view fills it, the message keeps its size and its place in the
// window, and the compass keeps to the top-right corner.
#include "support/BuildPaths.h"

#include "RunTreeCopy.h"
#include "support/PictureFiles.h"
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

const double runTimeout = 300.0;
// A window manager answers a request for a new size within moments.
const double resizeTimeout = 30.0;
// Several times what a run takes.
const long memoryMiB = 2048;

struct ScreenCase {
    const char* name;
    int screenWidth;
    int screenHeight;
    // The size the window is dragged to; its shape need not be the start's.
    int windowWidth;
    int windowHeight;
};

void PrintTo(const ScreenCase& c, std::ostream* out)
{
    *out << c.name;
}

// The shots' lines, in order: the file each names.
std::vector<std::string> shotNames(const std::string& out)
{
    const std::string saved = "Screenshot saved as ";
    std::vector<std::string> names;
    for (size_t line = out.find(saved); line != std::string::npos; line = out.find(saved, line + 1)) {
        const size_t start = line + saved.size();
        names.push_back(out.substr(start, out.find(" (frame ", start) - start));
    }
    return names;
}

double luminance(const Picture& picture, int x, int y)
{
    const uint8_t* p = picture.pixel(x, y);
    return (p[0] + p[1] + p[2]) / 3.0;
}

// The message's letters are the only near-white pixels of the dark corridor: their box, measured from the
// picture's lower-left corner.
struct TextBox {
    int left = 0;
    int width = 0;
    int height = 0;
    bool found = false;
    // The box from the top-left, with a margin for the letters' soft edges.
    int minX = 0;
    int minY = 0;
    int maxX = -1;
    int maxY = -1;

    bool covers(int x, int y) const { return x >= minX - 4 && x <= maxX + 4 && y >= minY - 4 && y <= maxY + 4; }
};

// The message's letters: near-white pixels in the lower half, below the free walk's compass in its upper corner.
TextBox textBox(const Picture& picture)
{
    int minX = picture.width;
    int maxX = -1;
    int minY = picture.height;
    int maxY = -1;
    for (int y = picture.height / 2; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.pixel(x, y);
            if (std::min({p[0], p[1], p[2]}) < 200)
                continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    TextBox box;
    box.found = maxX >= 0;
    box.minX = minX;
    box.minY = minY;
    box.maxX = maxX;
    box.maxY = maxY;
    if (box.found) {
        box.left = minX;
        box.width = maxX - minX + 1;
        box.height = maxY - minY + 1;
    }
    return box;
}

// The free walk's compass: a 64-pixel box 16 pixels in from the top-right corner, with a margin for its letter below.
bool inCompassCorner(const Picture& picture, int x, int y)
{
    return x >= picture.width - 84 && y < 112;
}

// The needle's pixels, the only ones of its red.
bool needleInItsCorner(const Picture& picture)
{
    bool any = false;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.pixel(x, y);
            if (p[0] != 196 || p[1] != 30 || p[2] != 30)
                continue;
            if (!inCompassCorner(picture, x, y))
                return false;
            any = true;
        }
    }
    return any;
}

// How well the shot shows the reference's view: the vertical field of view is fixed, so a pixel at an offset from the
// shot's centre shows what the reference shows at that offset scaled by the heights. The correlation of block means
// over the part that both show, the text and the compass aside; a cropped or bordered picture, or a view of the wrong
// shape, correlates poorly.
double viewCorrelation(const Picture& shot, const Picture& reference)
{
    const TextBox shotText = textBox(shot);
    const TextBox referenceText = textBox(reference);
    const double scale = static_cast<double>(reference.height) / shot.height;
    const int blocks = 16;
    const double visibleWidth = std::min(static_cast<double>(shot.width), reference.width / scale);
    std::vector<double> a;
    std::vector<double> b;
    for (int by = 0; by < blocks; ++by) {
        for (int bx = 0; bx < blocks; ++bx) {
            double sumShot = 0.0;
            double sumReference = 0.0;
            int count = 0;
            const double left = (shot.width - visibleWidth) / 2 + bx * visibleWidth / blocks;
            for (int y = by * shot.height / blocks; y < (by + 1) * shot.height / blocks; ++y) {
                for (double fx = left; fx < left + visibleWidth / blocks; fx += 1.0) {
                    const int x = static_cast<int>(fx);
                    const int rx = static_cast<int>((x + 0.5 - shot.width / 2.0) * scale + reference.width / 2.0);
                    const int ry = static_cast<int>((y + 0.5 - shot.height / 2.0) * scale + reference.height / 2.0);
                    if (rx < 0 || rx >= reference.width || ry < 0 || ry >= reference.height ||
                        shotText.covers(x, y) || referenceText.covers(rx, ry) || inCompassCorner(shot, x, y) ||
                        inCompassCorner(reference, rx, ry))
                        continue;
                    sumShot += luminance(shot, x, y);
                    sumReference += luminance(reference, rx, ry);
                    ++count;
                }
            }
            if (count > 0) {
                a.push_back(sumShot / count);
                b.push_back(sumReference / count);
            }
        }
    }
    const double n = static_cast<double>(a.size());
    double meanA = 0.0;
    double meanB = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
        meanA += a[i] / n;
        meanB += b[i] / n;
    }
    double ab = 0.0;
    double aa = 0.0;
    double bb = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - meanA) * (b[i] - meanB);
        aa += (a[i] - meanA) * (a[i] - meanA);
        bb += (b[i] - meanB) * (b[i] - meanB);
    }
    return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
}

// The picture that a window of this size showed while the frame was drawn at the start size only: that frame's
// lower-left part, and black past it.
Picture cutFromLowerLeft(const Picture& frame, int width, int height)
{
    Picture cut(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int fy = y + frame.height - height;
            if (x < frame.width && fy >= 0 && fy < frame.height)
                std::copy(frame.pixel(x, fy), frame.pixel(x, fy) + 4, cut.pixel(x, y));
            else
                cut.set(x, y, 0.0f, 0.0f, 0.0f);
        }
    }
    return cut;
}

// The picture of a view that kept the start's shape: the start-size frame stretched over the window.
Picture stretched(const Picture& frame, int width, int height)
{
    Picture out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            std::copy(frame.pixel(x * frame.width / width, y * frame.height / height),
                      frame.pixel(x * frame.width / width, y * frame.height / height) + 4, out.pixel(x, y));
    return out;
}

class WindowSize : public testing::TestWithParam<ScreenCase> {};

TEST_P(WindowSize, ShotsFollowTheWindowAndTheViewFillsIt)
{
    const ScreenCase& c = GetParam();
    RunTreeCopy tree(DUNGEON_RUN_DIR);
    ProgramRunner program(runTreePath("dungeon"), tree.directory(), {"--no-route"});
    program.setScreenSize(c.screenWidth, c.screenHeight);
    program.manageWindows();
    program.limitMemory(memoryMiB);
    const std::string saved = "Screenshot saved as ";
    program.start();
    const unsigned long window = program.waitForWindow("Hello GL", runTimeout);
    ASSERT_NE(window, 0u);

    // One step forward onto the tile with a message, which then stays on screen until Enter.
    program.sendKey(window, "F12");
    ASSERT_TRUE(program.waitForOutputCount(saved, 1, runTimeout));
    program.sendKey(window, "w");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    int startWidth = 0;
    int startHeight = 0;
    ASSERT_TRUE(program.windowSize(window, startWidth, startHeight));
    program.sendKey(window, "F12");
    ASSERT_TRUE(program.waitForOutputCount(saved, 2, runTimeout));

    program.resizeWindow(window, c.windowWidth, c.windowHeight);
    ASSERT_TRUE(program.waitForWindowSize(window, c.windowWidth, c.windowHeight, resizeTimeout));
    program.sendKey(window, "F12");
    ASSERT_TRUE(program.waitForOutputCount(saved, 3, runTimeout));

    program.sendKey(window, "F11");
    ASSERT_TRUE(program.waitForWindowSize(window, c.screenWidth, c.screenHeight, resizeTimeout));
    program.sendKey(window, "F12");
    ASSERT_TRUE(program.waitForOutputCount(saved, 4, runTimeout));

    // Alt+Enter leaves the full screen and, being the window's, dismisses no message.
    program.sendKey(window, "alt+Return");
    ASSERT_TRUE(program.waitForWindowSize(window, c.windowWidth, c.windowHeight, resizeTimeout));
    program.sendKey(window, "F12");
    ASSERT_TRUE(program.waitForOutputCount(saved, 5, runTimeout));

    program.sendKey(window, "Escape");
    const ProgramResult result = program.wait(runTimeout);
    EXPECT_FALSE(result.timedOut);
    EXPECT_FALSE(result.overMemory);
    ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
    EXPECT_EQ(result.err, "\n");

    const std::vector<std::string> names = shotNames(result.out);
    ASSERT_EQ(names.size(), 5u) << result.out;
    std::vector<Picture> shots;
    for (size_t i = 0; i < names.size(); ++i) {
        shots.push_back(loadPicture(tree.directory() + "/" + names[i]));
        saveArtefact(shots.back(), std::string("window_size_") + c.name + "_" + std::to_string(i + 1));
    }

    const int expected[5][2] = {{startWidth, startHeight},
                                {startWidth, startHeight},
                                {c.windowWidth, c.windowHeight},
                                {c.screenWidth, c.screenHeight},
                                {c.windowWidth, c.windowHeight}};
    const TextBox startText = textBox(shots[1]);
    ASSERT_TRUE(startText.found) << "no message after the step";
    EXPECT_EQ(textBox(shots[0]).found, false) << "a message before the step";
    // The measure tells the faults it guards against: the frame cut as a resize cut it, and a view that kept its shape.
    const Picture cut = cutFromLowerLeft(shots[1], c.windowWidth, c.windowHeight);
    saveArtefact(cut, std::string("window_size_") + c.name + "_as_cut_before");
    EXPECT_LT(viewCorrelation(cut, shots[1]), 0.5);
    if (c.windowWidth * startHeight != c.windowHeight * startWidth) {
        EXPECT_LT(viewCorrelation(stretched(shots[1], c.windowWidth, c.windowHeight), shots[1]), 0.99);
    }
    for (size_t i = 1; i < shots.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(shots[i].width, expected[i][0]);
        EXPECT_EQ(shots[i].height, expected[i][1]);
        EXPECT_GT(viewCorrelation(shots[i], shots[1]), 0.99);
        EXPECT_TRUE(needleInItsCorner(shots[i])) << "the compass is not in the top-right corner";
        // The text keeps its pixel size and its place in the window: the level puts its corner at (320, 620) of the
        // 1280 x 800 window, and each size puts it as far across and down its own.
        const TextBox text = textBox(shots[i]);
        ASSERT_TRUE(text.found);
        EXPECT_EQ(text.left - 320 * shots[i].width / 1280, startText.left - 320 * startWidth / 1280);
        EXPECT_EQ(text.minY - 620 * shots[i].height / 800, startText.minY - 620 * startHeight / 800);
        EXPECT_EQ(text.width, startText.width);
        EXPECT_EQ(text.height, startText.height);
    }
}

const ScreenCase screenCases[] = {
    {"SmallScreenWindowOfTheStartShape", 1024, 640, 800, 500},
    {"LargeScreenWindowTwiceAsWideAsHigh", 1600, 1000, 1440, 720},
};

INSTANTIATE_TEST_SUITE_P(Screens, WindowSize, testing::ValuesIn(screenCases),
                         [](const testing::TestParamInfo<ScreenCase>& test) { return std::string(test.param.name); });

}
