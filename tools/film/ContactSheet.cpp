// One picture of many small frames, each with its time, split into pages where it grows too tall.
#include "ContactSheet.h"

#include "TextPainter.h"

#include "picture/PngWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

// Frames are shrunk as they are added, and page counts, cell places and files are then worked out
// from the first thumbnail's size, so the frames of one sheet must share one size. A page is one
// gap, then rows of thumbnail, label band and gap; rowsPerPage and layOut both count it so and
// must change together.
const int gap = 4;
const int labelHeight = 18;

} // namespace

// Pixels past the last whole block are dropped: 1083 rows shrunk by 5 give 216, without the last
// 3. The factor must be at least 1, as it divides.
Picture shrinkImage(const Picture& image, int factor)
{
    Picture small(image.width / factor, image.height / factor);
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += image.pixel(x * factor + dx, y * factor + dy)[c];
            // A white block shrunk by 5 sums to 25 * 255 = 6375, which is also n, so the mean
            // comes out as 1.
            const float n = 255.0f * factor * factor;
            small.set(x, y, sum[0] / n, sum[1] / n, sum[2] / n, 1.0f);
        }
    }
    return small;
}

ContactSheet::ContactSheet(int sheetColumns, int shrinkBy, int tallest)
    : columns(sheetColumns), shrink(shrinkBy), pageHeight(tallest)
{
}

void ContactSheet::add(const Picture& frame, float seconds)
{
    cells.push_back({shrinkImage(frame, shrink), seconds});
}

// A thumbnail 216 high takes 238 with label and gap, so a page of 16384 holds 16380 / 238 = 68
// rows. The minimum of 1 keeps pagesFor from dividing by zero when a single row is taller than the
// page.
int ContactSheet::rowsPerPage(int thumbnailHeight) const
{
    return std::max(1, (pageHeight - gap) / (thumbnailHeight + labelHeight + gap));
}

int ContactSheet::pagesFor(size_t frameCount, int frameHeight) const
{
    // Both divisions round up: with 8 columns and 68 rows to a page, 544 frames fill one page, 545
    // need a 69th row and so a second page, and no frames give 0.
    const size_t rows = (frameCount + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns);
    const size_t perPage = static_cast<size_t>(rowsPerPage(frameHeight / shrink));
    return static_cast<int>((rows + perPage - 1) / perPage);
}

int ContactSheet::pageCount() const
{
    return cells.empty() ? 0 : pagesFor(cells.size(), cells.front().thumbnail.height * shrink);
}

std::string ContactSheet::pagePath(const std::string& path, int page, int pages)
{
    if (pages == 1)
        return path;
    const std::filesystem::path whole(path);
    const std::string number = std::to_string(page);
    // The page must lie from 1 to pages, as a number with more digits than pages has would wrap
    // this unsigned subtraction.
    const std::string padded = std::string(std::to_string(pages).size() - number.size(), '0') + number;
    return (whole.parent_path() / (whole.stem().string() + "-" + padded + whole.extension().string())).string();
}

Picture ContactSheet::layOut(size_t first, size_t count) const
{
    const int cellWidth = cells.front().thumbnail.width;
    const int cellHeight = cells.front().thumbnail.height + labelHeight;
    const int rows = (static_cast<int>(count) + columns - 1) / columns;
    Picture sheet(gap + columns * (cellWidth + gap), gap + rows * (cellHeight + gap));
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x)
            sheet.set(x, y, 0.08f, 0.07f, 0.06f);
    const TextPainter painter(13);
    for (size_t i = 0; i < count; ++i) {
        const int left = gap + static_cast<int>(i % columns) * (cellWidth + gap);
        const int top = gap + static_cast<int>(i / columns) * (cellHeight + gap);
        const Picture& thumbnail = cells[first + i].thumbnail;
        for (int y = 0; y < thumbnail.height; ++y)
            for (int x = 0; x < thumbnail.width; ++x) {
                const uint8_t* p = thumbnail.pixel(x, y);
                sheet.set(left + x, top + y, p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
            }
        char label[32];
        snprintf(label, sizeof label, "%.2f s", cells[first + i].seconds);
        painter.paint(sheet, left + 2, top + thumbnail.height + 14, label, 0.9f, 0.85f, 0.7f);
    }
    return sheet;
}

bool ContactSheet::write(const std::string& path, std::string& failedPath) const
{
    // Still empty after a false answer, it means that the sheet had no frame.
    failedPath.clear();
    if (cells.empty())
        return false;
    const size_t perPage = static_cast<size_t>(rowsPerPage(cells.front().thumbnail.height) * columns);
    const int pages = pageCount();
    for (int page = 1; page <= pages; ++page) {
        // With 544 frames to a page, page 2 of 545 starts at index 544 and holds the 1 left over.
        // A page that fails ends the loop, and those before it stay on disk.
        const size_t first = static_cast<size_t>(page - 1) * perPage;
        const std::string file = pagePath(path, page, pages);
        if (!writePng(layOut(first, std::min(perPage, cells.size() - first)), file)) {
            failedPath = file;
            return false;
        }
    }
    return true;
}
