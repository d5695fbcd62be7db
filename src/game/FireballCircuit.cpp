// The corners' arrival lines, worked out once from the corners and the drifts between them.
#include "game/FireballCircuit.h"

#include <algorithm>
#include <cmath>

namespace game {

FireballCircuit::FireballCircuit(const std::array<level::FireballCorner, 4>& circuitCorners)
    : corners(circuitCorners)
{
    for (size_t i = 0; i < corners.size(); ++i) {
        // Adding the size before subtracting keeps the unsigned index from wrapping below zero:
        // corner 0 takes corner 3 as its predecessor.
        const level::FireballCorner& from = corners[(i + corners.size() - 1) % corners.size()];
        const level::FireballCorner& to = corners[i];
        Arrival& arrival = arrivals[i];
        // The flame comes along the axis its drift from the previous corner mostly follows.
        arrival.axis = std::fabs(from.flameDrift.x) >= std::fabs(from.flameDrift.z) ? 0 : 2;
        arrival.increasing = from.flameDrift[arrival.axis] > 0.0f;
        arrival.line = to.position[arrival.axis];
        // Axis 0 pairs with 2 and 2 with 0, so height plays no part.
        arrival.across = 2 - arrival.axis;
        float low = to.position[arrival.across];
        float high = low;
        for (const level::FireballCorner& corner : corners) {
            low = std::min(low, corner.position[arrival.across]);
            high = std::max(high, corner.position[arrival.across]);
        }
        // With corners at 2 and 10 across, the middle is 6, and the corner at 10 is above it.
        arrival.middle = (low + high) / 2.0f;
        arrival.aboveMiddle = to.position[arrival.across] > arrival.middle;
    }
}

// Keeps no memory of earlier answers, so the same corner comes back on each call while the flame
// stays past its line and on its side. Both comparisons are strict: a flame exactly on the line
// has not arrived. If several corners match, the lowest index wins.
const level::FireballCorner* FireballCircuit::cornerReached(const glm::vec3& position) const
{
    for (size_t i = 0; i < arrivals.size(); ++i) {
        const Arrival& arrival = arrivals[i];
        const float along = position[arrival.axis];
        const float across = position[arrival.across];
        const bool past = arrival.increasing ? along > arrival.line : along < arrival.line;
        const bool onSide = arrival.aboveMiddle ? across > arrival.middle : across < arrival.middle;
        if (past && onSide)
            return &corners[i];
    }
    return nullptr;
}

} // namespace game
