// From window pixels to the overlay's normalised device coordinates.
#include "gui/OverlayPlacement.h"

#include "assets/Mesh.h"
#include "gui/Control.h"
#include "platform/WindowSize.h"

#include <glm/gtc/matrix_transform.hpp>

namespace gui {

namespace {

const float width = static_cast<float>(platform::windowWidth);
const float height = static_cast<float>(platform::windowHeight);

}

void OverlayPlacement::placeBox(Control& control, float left, float top, float boxWidth, float boxHeight)
{
    control.setPosition(left / width * 2.0f - 1.0f, 1.0f - (top + boxHeight) / height * 2.0f);
    control.setSize(boxWidth / width * 2.0f, boxHeight / height * 2.0f);
    control.updateTransform();
}

void OverlayPlacement::placeTurnedBar(Control& control, float x, float y, float barWidth, float barHeight, float degrees)
{
    // Turned in pixels, where both axes have the same unit, and only then squeezed into the window's coordinates;
    // with y down, a positive turn about z is clockwise on screen.
    const glm::mat4 fromPixels =
        glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 0.0f)), glm::vec3(2.0f / width, -2.0f / height, 1.0f));
    glm::mat4 bar = glm::translate(glm::mat4(1.0f), glm::vec3(x, y, 0.0f));
    bar = glm::rotate(bar, glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
    bar = glm::scale(bar, glm::vec3(barWidth, barHeight, 1.0f));
    bar = glm::translate(bar, glm::vec3(-0.5f, -0.5f, 0.0f));
    control.getMesh()->modelMatrix = fromPixels * bar;
}

}
