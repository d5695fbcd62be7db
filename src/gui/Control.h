// A quad of the overlay in normalised device coordinates, with flags and child controls drawn over it.
#pragma once

#include "gui/EventHandler.h"

#include <glm/vec2.hpp>
#include <list>
#include <memory>

struct Mesh;
struct Texture;

namespace gui {

class Control : public EventHandler {
public:
    // Works on its own view of the quad: the same geometry and texture, its own matrices.
    explicit Control(const Mesh& quad);
    // The children are not owned and stay alive.
    ~Control() override;

    virtual void setPosition(float x, float y);
    virtual void setSize(float w, float h);
    // Places the quad from position to position + size.
    virtual void updateTransform();
    virtual Mesh* getMesh();
    virtual void setVisible(bool flag);
    virtual bool isVisible();
    virtual bool isQuadDrawn();
    virtual std::list<Control*>& getChildren();
    virtual void setTextured(bool flag);
    virtual bool isTextured();
    virtual void setTexture(Texture* texture);

    glm::vec2 position;
    glm::vec2 size;
    std::unique_ptr<Mesh> mesh;
    std::list<Control*> children;
    bool visible = true;
    bool quadDrawn = true;
    bool textured = false;
};

}
