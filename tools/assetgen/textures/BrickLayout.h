// Courses of rectangular stones separated by mortar joints: brick walls, pillars and flagstones.
#pragma once

#include <cstdint>
#include <vector>

class BrickLayout {
public:
    struct Course {
        float top;
        float bottom;
        // Left edges of the stones in order, then the right edge of the last.
        std::vector<float> joints;
    };

    // Where a point lies in the layout.
    struct Cell {
        int id;
        // Signed distance to the stone's rounded outline in pixels: negative on the stone, positive in the mortar.
        float distance;
        // Position relative to the stone's centre, and the stone's size.
        float localX;
        float localY;
        float width;
        float height;
    };

    BrickLayout(std::vector<Course> courses, float mortarWidth, float cornerRadius);

    // How the courses meet the picture's left and right edges.
    enum class Ends {
        // Each course starts part-way into a stone.
        Staggered,
        // Every course starts and ends with a joint, so that copies side by side meet along a joint.
        Flush,
    };

    // Courses of random heights that fill `height` exactly, each filled with stones of random widths.
    static BrickLayout random(int width, int height, float minCourse, float maxCourse, float minStone, float maxStone,
                              float mortarWidth, float cornerRadius, uint64_t seed, Ends ends = Ends::Staggered);

    Cell locate(float x, float y) const;

private:
    std::vector<Course> courses;
    std::vector<int> firstId;
    float mortar;
    float radius;
};
