// Watches the passes of each frame, for tools that measure them; the demo draws without one.
#pragma once

enum class RenderPass {
    ShadowFaces,
    Lit,
    Billboards,
    Bright,
    Blurs,
    Composite,
    Overlay,
};

constexpr int renderPassCount = 7;

class PassObserver {
public:
    virtual ~PassObserver() = default;
    virtual void passBegins(RenderPass pass) = 0;
    virtual void passEnds(RenderPass pass) = 0;
};
