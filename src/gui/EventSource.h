// Something that handlers can be connected to; it keeps one connection per handler it serves.
#pragma once

#include <list>

namespace gui {

class EventHandler;

class EventSource {
public:
    struct Connection {
        EventHandler* handler;
    };

    EventSource() = default;
    EventSource(const EventSource&) = delete;
    EventSource& operator=(const EventSource&) = delete;
    // Tells every connected handler to forget this source, so that no handler is left pointing at it.
    virtual ~EventSource();

    // Records the connection on both sides.
    void connect(EventHandler* handler);
    // Removes every connection whose handler is the given one; the handler's own list is left alone.
    void removeConnectionsOf(const EventHandler* handler);

    std::list<Connection> connections;
};

}
