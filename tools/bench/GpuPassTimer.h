// Times each pass of a frame on the GPU with timer queries.
#pragma once

#include "render/PassObserver.h"

#include <GL/glew.h>
#include <array>
#include <vector>

class GpuPassTimer : public PassObserver {
public:
    GpuPassTimer();
    ~GpuPassTimer() override;

    void passBegins(RenderPass pass) override;
    void passEnds(RenderPass pass) override;

    // Collects this frame's results (waiting for them) into the per-pass samples, in milliseconds.
    void endFrame();

    const std::vector<double>& samples(RenderPass pass) const { return perPass[static_cast<int>(pass)]; }

private:
    std::array<GLuint, renderPassCount> queries = {};
    std::array<bool, renderPassCount> used = {};
    std::array<std::vector<double>, renderPassCount> perPass;
};
