// Connections from a source to its handlers.
#include "gui/EventSource.h"

#include "gui/EventHandler.h"

namespace gui {

// Keeps each connection in two lists, the source's and the handler's, so that whichever end is
// destroyed first can take itself out of the other's.
EventSource::~EventSource()
{
    for (Connection& connection : connections)
        connection.handler->sources.remove(this);
}

void EventSource::connect(EventHandler* handler)
{
    connections.push_back({handler});
    handler->sources.push_back(this);
}

void EventSource::removeConnectionsOf(const EventHandler* handler)
{
    connections.remove_if([handler](const Connection& connection) { return connection.handler == handler; });
}

}
