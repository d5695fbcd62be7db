// The overlay's rectangle control.
#include "gui/Rectangle.h"

namespace gui {

Rectangle::Rectangle(const Mesh& quad) : Control(quad) {}

Rectangle::~Rectangle() = default;

}
