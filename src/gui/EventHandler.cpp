// Disconnecting a handler from its sources when it goes away.
#include "gui/EventHandler.h"

#include "gui/EventSource.h"

namespace gui {

EventHandler::~EventHandler()
{
    while (!sources.empty()) {
        EventSource* source = sources.front();
        sources.remove(source);
        source->removeConnectionsOf(this);
    }
}

}
