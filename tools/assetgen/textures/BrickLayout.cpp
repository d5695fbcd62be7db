// Courses of rectangular stones separated by mortar joints.
#include "textures/BrickLayout.h"

#include "base/SeededRandom.h"

#include <algorithm>
#include <cmath>

namespace {

// Random lengths between low and high that add up to total exactly.
std::vector<float> randomSpans(float total, float low, float high, SeededRandom& random)
{
    std::vector<float> spans;
    float sum = 0.0f;
    // Stopping within half a minimum span of the total avoids a sliver at the end. For a total of
    // 100 and spans of 20 to 30, drawing goes on while the sum is below 90, so it ends between 90
    // and 120; the scaling below can then push a span slightly outside low..high.
    while (sum < total - low * 0.5f) {
        const float span = random.uniform(low, high);
        spans.push_back(span);
        sum += span;
    }
    if (spans.empty())
        spans.push_back(total);
    const float scale = total / std::max(sum, 1e-3f);
    for (float& span : spans)
        span *= scale;
    return spans;
}

} // namespace

BrickLayout::BrickLayout(std::vector<Course> courseList, float mortarWidth, float cornerRadius)
    : courses(std::move(courseList)), mortar(mortarWidth), radius(cornerRadius)
{
    int id = 0;
    for (const Course& course : courses) {
        firstId.push_back(id);
        // A course with n joints holds n - 1 stones, so ids run on from course to course: courses
        // of 5 and 4 joints start at ids 0 and 4.
        id += static_cast<int>(course.joints.size()) - 1;
    }
}

BrickLayout BrickLayout::random(int width, int height, float minCourse, float maxCourse, float minStone, float maxStone,
                                float mortarWidth, float cornerRadius, uint64_t seed, Ends ends)
{
    SeededRandom random(seed);
    std::vector<Course> list;
    float top = 0.0f;
    // The heights are all drawn before the first stone, from the same generator, so an extra draw
    // anywhere changes everything after it.
    for (float courseHeight : randomSpans(static_cast<float>(height), minCourse, maxCourse, random)) {
        Course course{top, top + courseHeight, {}};
        if (ends == Ends::Flush) {
            float x = 0.0f;
            course.joints.push_back(x);
            for (float span : randomSpans(static_cast<float>(width), minStone, maxStone, random)) {
                x += span;
                course.joints.push_back(x);
            }
            // Rounding in the running sum can miss the edge by a fraction, so the last joint is
            // set to the exact width.
            course.joints.back() = static_cast<float>(width);
        } else {
            // Starting part-way into a stone keeps the joints of neighbouring courses apart.
            float x = -random.uniform(0.0f, maxStone);
            course.joints.push_back(x);
            // The last stone may run past the right edge, which leaves no uncovered strip there.
            while (x < width) {
                x += random.uniform(minStone, maxStone);
                course.joints.push_back(x);
            }
        }
        list.push_back(course);
        top += courseHeight;
    }
    return BrickLayout(std::move(list), mortarWidth, cornerRadius);
}

BrickLayout::Cell BrickLayout::locate(float x, float y) const
{
    size_t c = 0;
    // A y on a boundary belongs to the lower course; points above the first course or below the
    // last fall to the nearest one.
    while (c + 1 < courses.size() && y >= courses[c].bottom)
        ++c;
    const Course& course = courses[c];
    const std::vector<float>& joints = course.joints;
    size_t s = static_cast<size_t>(std::upper_bound(joints.begin(), joints.end(), x) - joints.begin());
    // With joints 0, 30, 70, 100, x = 30 finds index 2 and so stone 1, from 30 to 70. The clamp
    // gives points outside the joints to the end stones, and needs at least two joints.
    s = std::clamp<size_t>(s, 1, joints.size() - 1) - 1;

    const float left = joints[s];
    const float right = joints[s + 1];
    Cell cell;
    cell.id = firstId[c] + static_cast<int>(s);
    cell.width = right - left;
    cell.height = course.bottom - course.top;
    cell.localX = x - (left + right) * 0.5f;
    cell.localY = y - (course.top + course.bottom) * 0.5f;
    // Rounded-rectangle distance, the stone inset by half a joint on every side.
    const float r = std::min({radius, cell.width * 0.5f - mortar * 0.5f, cell.height * 0.5f - mortar * 0.5f});
    const float qx = std::fabs(cell.localX) - (cell.width * 0.5f - mortar * 0.5f - r);
    const float qy = std::fabs(cell.localY) - (cell.height * 0.5f - mortar * 0.5f - r);
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    // For a 40 by 20 cell with mortar 4 and radius 3, the centre gives -5 - 3 = -8, and the middle
    // of the right edge gives 5 - 3 = 2, half the joint.
    cell.distance = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
    return cell;
}
