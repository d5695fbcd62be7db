// The screenshot that F12 asks for: the frame as it is presented, written as a PNG named by the date and time.
#pragma once

#include "picture/Picture.h"
#include "render/PassObserver.h"

#include <string>

class Window;

class Screenshot : public PassObserver {
public:
    // The frame is read at the window's drawable size of that moment.
    explicit Screenshot(const Window& window);

    // Watching a frame, it reads the window's back buffer once the overlay, the frame's last pass, is done.
    void passBegins(RenderPass) override {}
    void passEnds(RenderPass pass) override;

    // Writes the frame read last into the directory, which is made if missing, as <date>_<time>.png, with a
    // number after the time when that name is taken. The path written, or false with the reason.
    bool write(const std::string& directory, std::string& path, std::string& problem) const;

private:
    const Window& window;
    Picture frame;
};
