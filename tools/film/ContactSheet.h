// One picture of many small frames, each with its time, in reading order; a long run's on numbered pages.
#pragma once

#include "picture/Picture.h"

#include <cstddef>
#include <string>
#include <vector>

class ContactSheet {
public:
    // Common image tools refuse a taller picture by default, so a longer sheet is split into pages of at most this.
    static constexpr int tallestPage = 16384;

    // Frames are shrunk by the whole factor and laid out in rows of the given number of columns, on pages of at most
    // pageHeight pixels, each of as many whole rows as fit, and at least one.
    ContactSheet(int columns, int shrink, int pageHeight = tallestPage);

    void add(const Picture& frame, float seconds);
    // How many pages this many frames of this height, before shrinking, fill; and the frames added so far.
    int pagesFor(size_t frameCount, int frameHeight) const;
    int pageCount() const;
    // The file of page number page, from 1, of a sheet of pages pages: the path itself for a sheet of one page; else
    // the path with "-" and the number before its extension, as many digits as the last page's number
    // (walk-1.png ... walk-3.png, or walk-01.png ... walk-12.png), beside it.
    static std::string pagePath(const std::string& path, int page, int pages);
    // Writes each page to its file. False when the sheet has no frame, or with the file that could not be written.
    bool write(const std::string& path, std::string& failedPath) const;

private:
    struct Cell {
        Picture thumbnail;
        float seconds;
    };
    int rowsPerPage(int thumbnailHeight) const;
    // The page of count frames from the first, in rows from its top.
    Picture layOut(size_t first, size_t count) const;

    int columns;
    int shrink;
    int pageHeight;
    std::vector<Cell> cells;
};

// The frame shrunk by a whole factor, each pixel the mean of its block.
Picture shrinkImage(const Picture& image, int factor);
