// The film's contact sheet: frames shrunk to the mean of their blocks and laid out in reading order.
#include "ContactSheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <png.h>
#include <string>
#include <unistd.h>

namespace {

Picture filled(int width, int height, uint8_t r, uint8_t g, uint8_t b)
{
    Picture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = picture.pixel(x, y);
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = 255;
        }
    return picture;
}

Picture readPng(const std::string& path)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return Picture();
    image.format = PNG_FORMAT_RGBA;
    Picture picture(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr))
        return Picture();
    return picture;
}

} // namespace

TEST(ContactSheet, ShrinkingTakesTheRoundedMeanOfEachWholeBlock)
{
    // Black and white columns: each 2 x 2 block is half white, 127.5, which rounds up.
    Picture stripes(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            stripes.set(x, y, x % 2 == 0 ? 0.0f : 1.0f, 0.5f, 0.0f, 0.0f);
    const Picture small = shrinkImage(stripes, 2);
    // The odd column and row left over are dropped, not averaged with nothing.
    ASSERT_EQ(small.width, 2);
    ASSERT_EQ(small.height, 1);
    for (int x = 0; x < 2; ++x) {
        EXPECT_EQ(small.at(x, 0, 0), 128);
        EXPECT_EQ(small.at(x, 0, 1), 128);
        EXPECT_EQ(small.at(x, 0, 2), 0);
        // A thumbnail is opaque whatever the frame's alpha.
        EXPECT_EQ(small.at(x, 0, 3), 255);
    }
}

TEST(ContactSheet, FramesFillRowsInReadingOrderAndTheLastRowStaysOpen)
{
    const std::string path = "/tmp/dungeon-contact-sheet-" + std::to_string(getpid()) + ".png";
    ContactSheet sheet(2, 2);
    std::string failed;
    EXPECT_FALSE(sheet.write(path, failed));
    EXPECT_NE(access(path.c_str(), F_OK), 0) << "an empty sheet leaves no file";

    sheet.add(filled(8, 4, 200, 0, 0), 0.0f);
    sheet.add(filled(8, 4, 0, 200, 0), 0.5f);
    sheet.add(filled(8, 4, 0, 0, 200), 1.0f);
    ASSERT_TRUE(sheet.write(path, failed));
    const Picture written = readPng(path);
    unlink(path.c_str());

    // Cells of 4 x 2 with an 18-pixel label under each, 4 pixels apart and from the edges.
    ASSERT_EQ(written.width, 4 + 2 * (4 + 4));
    ASSERT_EQ(written.height, 4 + 2 * (2 + 18 + 4));
    struct Cell {
        int left;
        int top;
        uint8_t r, g, b;
    };
    const Cell cells[] = {{4, 4, 200, 0, 0}, {12, 4, 0, 200, 0}, {4, 28, 0, 0, 200}, {12, 28, 20, 18, 15}};
    for (const Cell& cell : cells) {
        SCOPED_TRACE(std::to_string(cell.left) + ", " + std::to_string(cell.top));
        for (int y = cell.top; y < cell.top + 2; ++y)
            for (int x = cell.left; x < cell.left + 4; ++x) {
                EXPECT_EQ(written.at(x, y, 0), cell.r);
                EXPECT_EQ(written.at(x, y, 1), cell.g);
                EXPECT_EQ(written.at(x, y, 2), cell.b);
            }
    }
}

TEST(ContactSheet, ATallSheetIsSplitIntoNumberedPagesOfWholeRowsInReadingOrder)
{
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("dungeon-contact-pages-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    const std::string path = (directory / "walk.png").string();
    // Pages of two rows of two frames, 4 + 2 x (2 + 18 + 4) pixels high: nine frames fill three pages.
    ContactSheet sheet(2, 2, 52);
    for (int i = 0; i < 9; ++i)
        sheet.add(filled(8, 4, static_cast<uint8_t>(20 * i), 0, 0), 0.5f * static_cast<float>(i));
    EXPECT_EQ(sheet.pageCount(), 3);
    std::string failed;
    ASSERT_TRUE(sheet.write(path, failed)) << failed;

    EXPECT_FALSE(std::filesystem::exists(path)) << "the named file is no page";
    const int heights[] = {52, 52, 28};
    int frame = 0;
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const Picture written = readPng((directory / ("walk-" + std::to_string(page) + ".png")).string());
        ASSERT_EQ(written.width, 4 + 2 * (4 + 4));
        ASSERT_EQ(written.height, heights[page - 1]);
        // Each page goes on where the last one stopped; the last page's second cell stays empty.
        for (int cell = 0; cell < 4 && frame < 9; ++cell, ++frame)
            EXPECT_EQ(written.at(4 + (cell % 2) * 8, 4 + (cell / 2) * 24, 0), 20 * frame) << "frame " << frame;
    }
    EXPECT_FALSE(std::filesystem::exists(directory / "walk-4.png"));

    // A page that cannot be written is named.
    std::filesystem::remove_all(directory);
    EXPECT_FALSE(sheet.write(path, failed));
    EXPECT_EQ(failed, (directory / "walk-1.png").string());
}

TEST(ContactSheet, ALongWalksSheetTakesPagesOfAtMostTheTallestAndTheRoutesOne)
{
    // Frames of the film's height, 800, and one pixel wide after shrinking, so that nothing but the rows' height is
    // drawn: the sheet of a 500 s walk, a frame every 0.5 s shrunk by 5 as by default, was 22754 pixels high.
    ContactSheet walk(8, 5);
    for (int i = 0; i < 1000; ++i)
        walk.add(filled(5, 800, 90, 90, 90), 0.5f * static_cast<float>(i + 1));
    ASSERT_EQ(walk.pageCount(), 2);
    const std::string path = "/tmp/dungeon-long-sheet-" + std::to_string(getpid()) + ".png";
    std::string failed;
    ASSERT_TRUE(walk.write(path, failed)) << failed;
    const std::string first = ContactSheet::pagePath(path, 1, 2);
    const std::string second = ContactSheet::pagePath(path, 2, 2);
    const Picture one = readPng(first);
    const Picture two = readPng(second);
    unlink(first.c_str());
    unlink(second.c_str());
    // 90 rows of 160 + 18 pixels, 4 apart, fill the first page to the pixel; the 35 rows left go on the second.
    EXPECT_EQ(one.height, 16384);
    EXPECT_LE(one.height, ContactSheet::tallestPage);
    EXPECT_EQ(two.height, 4 + 35 * 182);

    // The runs the film makes, and where a page fills: 90 rows of 8 frames shrunk by 5, or 19 rows at full size.
    const struct {
        size_t frames;
        int shrink;
        int pages;
    } runs[] = {
        {36, 8, 1},      // make docs-pictures: 18 s of the route
        {84, 5, 1},      // the whole route
        {720, 5, 1},     // a page's worth
        {721, 5, 2},     // one frame more
        {1000, 5, 2},    // the 500 s walk
        {152, 1, 1},     // full-size frames
        {153, 1, 2},     // one frame more
        {10000, 1, 66},  // the most frames a sheet may have
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(std::to_string(run.frames) + " frames shrunk by " + std::to_string(run.shrink));
        EXPECT_EQ(ContactSheet(8, run.shrink).pagesFor(run.frames, 800), run.pages);
    }
}

TEST(ContactSheet, PagesAreNumberedBeforeTheExtensionAndOnePageKeepsTheName)
{
    const struct {
        const char* path;
        int page;
        int pages;
        const char* file;
    } names[] = {
        {"walk.png", 1, 1, "walk.png"},
        {"walk.png", 2, 3, "walk-2.png"},
        {"out/walk.png", 1, 12, "out/walk-01.png"},
        {"out/walk.png", 12, 12, "out/walk-12.png"},
        {"a.b/walk.sheet.png", 3, 3, "a.b/walk.sheet-3.png"},
        {"walk", 2, 2, "walk-2"},
    };
    for (const auto& name : names)
        EXPECT_EQ(ContactSheet::pagePath(name.path, name.page, name.pages), name.file) << name.path;
}
