// The film's contact sheet: frames shrunk to the mean of their blocks and laid out in reading order.
#include "ContactSheet.h"

#include <gtest/gtest.h>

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
    EXPECT_FALSE(sheet.write(path));
    EXPECT_NE(access(path.c_str(), F_OK), 0) << "an empty sheet leaves no file";

    sheet.add(filled(8, 4, 200, 0, 0), 0.0f);
    sheet.add(filled(8, 4, 0, 200, 0), 0.5f);
    sheet.add(filled(8, 4, 0, 0, 200), 1.0f);
    ASSERT_TRUE(sheet.write(path));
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
