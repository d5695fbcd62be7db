// The base of everything in the overlay that can be connected to event sources.
#pragma once

#include <list>

namespace gui {

class EventSource;

class EventHandler {
public:
    EventHandler() = default;
    EventHandler(const EventHandler&) = delete;
    EventHandler& operator=(const EventHandler&) = delete;
    // Disconnects from every source this handler is connected to.
    virtual ~EventHandler();

    std::list<EventSource*> sources;
};

}
