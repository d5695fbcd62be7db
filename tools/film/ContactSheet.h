// One picture of many small frames, each with its time, in reading order.
#pragma once

#include "picture/Picture.h"

#include <string>
#include <vector>

class ContactSheet {
public:
    // Frames are shrunk by the whole factor and laid out in rows of the given number of columns.
    ContactSheet(int columns, int shrink);

    void add(const Picture& frame, float seconds);
    // False when the sheet has no frame or cannot be written.
    bool write(const std::string& path) const;

private:
    struct Cell {
        Picture thumbnail;
        float seconds;
    };
    int columns;
    int shrink;
    std::vector<Cell> cells;
};

// The frame shrunk by a whole factor, each pixel the mean of its block.
Picture shrinkImage(const Picture& image, int factor);
