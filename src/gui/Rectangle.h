// The concrete overlay control that the HUD's factory makes.
#pragma once

#include "gui/Control.h"

namespace gui {

class Rectangle : public Control {
public:
    explicit Rectangle(const Mesh& quad);
    ~Rectangle() override;
};

}
