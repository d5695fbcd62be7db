// Keeps the window's back buffer as it stands when the overlay, the frame's last pass, is done: what the film writes.
#pragma once

#include "picture/Picture.h"
#include "render/PassObserver.h"

class Window;

class FrameGrabber : public PassObserver {
public:
    explicit FrameGrabber(const Window& target) : window(target) {}
    void passBegins(RenderPass) override {}
    void passEnds(RenderPass pass) override;

    Picture picture;

private:
    const Window& window;
};
