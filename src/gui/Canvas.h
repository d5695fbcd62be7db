// The root of the overlay's control tree: the top-level controls in drawing order.
#pragma once

#include "gui/EventHandler.h"

#include <list>

namespace gui {

class Control;

class Canvas : public EventHandler {
public:
    Canvas() = default;
    // The controls are not owned and stay alive.
    ~Canvas() override;

    std::list<Control*> controls;
};

}
