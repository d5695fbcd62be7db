// The overlay control's flags, children and placement.
#include "gui/Control.h"

#include "assets/Mesh.h"

#include <glm/gtc/matrix_transform.hpp>

namespace gui {

// Holds what the renderer needs to draw one overlay quad. The setters for position and size only
// store numbers; updateTransform turns them into the mesh's model matrix, so it has to run after
// them before a move shows.
Control::Control(const Mesh& quad) : mesh(std::make_unique<Mesh>(quad)) {}

Control::~Control() = default;

void Control::setPosition(float x, float y)
{
    position = glm::vec2(x, y);
}

void Control::setSize(float w, float h)
{
    size = glm::vec2(w, h);
}

void Control::updateTransform()
{
    // The scale applies first, then the shift: with position (-0.5, 0.25) and size (0.5, 0.5), the
    // unit quad's corner (1, 1) lands at (0, 0.75).
    mesh->modelMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(position.x, position.y, 1.0f)) *
                        glm::scale(glm::mat4(1.0f), glm::vec3(size.x, size.y, 1.0f));
}

Mesh* Control::getMesh()
{
    return mesh.get();
}

void Control::setVisible(bool flag)
{
    visible = flag;
}

bool Control::isVisible()
{
    return visible;
}

bool Control::isQuadDrawn()
{
    return quadDrawn;
}

std::list<Control*>& Control::getChildren()
{
    return children;
}

void Control::setTextured(bool flag)
{
    textured = flag;
}

bool Control::isTextured()
{
    return textured;
}

void Control::setTexture(Texture* texture)
{
    mesh->material = texture;
}

}
