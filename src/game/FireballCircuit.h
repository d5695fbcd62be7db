// The fireball's way round its rectangle: at which corner the flame has arrived, from where it is.
#pragma once

#include "level/LevelDescription.h"

#include <array>
#include <glm/vec3.hpp>

namespace game {

class FireballCircuit {
public:
    // The four corners in the order the flame goes; it starts at the first.
    explicit FireballCircuit(const std::array<level::FireballCorner, 4>& corners);

    // The corner the flame has just passed: beyond its line along the way the flame came from the previous corner,
    // on its side of the rectangle. Null while the flame is between corners.
    const level::FireballCorner* cornerReached(const glm::vec3& position) const;

    const level::FireballCorner& start() const { return corners[0]; }

private:
    // How a corner is passed: the flame's coordinate on one axis goes past the corner's, while its coordinate on the
    // other axis lies on the corner's side of the rectangle's middle.
    struct Arrival {
        int axis = 0;
        bool increasing = false;
        float line = 0.0f;
        int across = 2;
        bool aboveMiddle = false;
        float middle = 0.0f;
    };

    std::array<level::FireballCorner, 4> corners;
    std::array<Arrival, 4> arrivals;
};

} // namespace game
