// One picture of many small frames, each with its time.
#include "ContactSheet.h"

#include "TextPainter.h"
#include "picture/PngWriter.h"

#include <cstdio>

namespace {

const int gap = 4;
const int labelHeight = 18;

} // namespace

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
            const float n = 255.0f * factor * factor;
            small.set(x, y, sum[0] / n, sum[1] / n, sum[2] / n, 1.0f);
        }
    }
    return small;
}

ContactSheet::ContactSheet(int sheetColumns, int shrinkBy)
    : columns(sheetColumns), shrink(shrinkBy)
{
}

void ContactSheet::add(const Picture& frame, float seconds)
{
    cells.push_back({shrinkImage(frame, shrink), seconds});
}

bool ContactSheet::write(const std::string& path) const
{
    if (cells.empty())
        return false;
    const int cellWidth = cells.front().thumbnail.width;
    const int cellHeight = cells.front().thumbnail.height + labelHeight;
    const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
    Picture sheet(gap + columns * (cellWidth + gap), gap + rows * (cellHeight + gap));
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x)
            sheet.set(x, y, 0.08f, 0.07f, 0.06f);
    const TextPainter painter(13);
    for (size_t i = 0; i < cells.size(); ++i) {
        const int left = gap + static_cast<int>(i % columns) * (cellWidth + gap);
        const int top = gap + static_cast<int>(i / columns) * (cellHeight + gap);
        const Picture& thumbnail = cells[i].thumbnail;
        for (int y = 0; y < thumbnail.height; ++y)
            for (int x = 0; x < thumbnail.width; ++x) {
                const uint8_t* p = thumbnail.pixel(x, y);
                sheet.set(left + x, top + y, p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
            }
        char label[32];
        snprintf(label, sizeof label, "%.2f s", cells[i].seconds);
        painter.paint(sheet, left + 2, top + thumbnail.height + 14, label, 0.9f, 0.85f, 0.7f);
    }
    return writePng(sheet, path);
}
