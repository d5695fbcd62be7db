// The overlay's root.
#include "gui/Canvas.h"

namespace gui {

Canvas::~Canvas() = default;

}
