// Times each pass of a frame on the GPU with timer queries.
#include "GpuPassTimer.h"

GpuPassTimer::GpuPassTimer()
{
    glGenQueries(renderPassCount, queries.data());
}

GpuPassTimer::~GpuPassTimer()
{
    glDeleteQueries(renderPassCount, queries.data());
}

// The software rasteriser overlaps one pass's drawing with the next pass's set-up; finishing at each boundary makes
// the passes' times add up, at the price of that overlap.
void GpuPassTimer::passBegins(RenderPass pass)
{
    glFinish();
    glBeginQuery(GL_TIME_ELAPSED, queries[static_cast<int>(pass)]);
}

void GpuPassTimer::passEnds(RenderPass pass)
{
    glEndQuery(GL_TIME_ELAPSED);
    glFinish();
    used[static_cast<int>(pass)] = true;
}

void GpuPassTimer::endFrame()
{
    for (int i = 0; i < renderPassCount; ++i) {
        if (!used[i])
            continue;
        GLuint64 nanoseconds = 0;
        glGetQueryObjectui64v(queries[i], GL_QUERY_RESULT, &nanoseconds);
        perPass[i].push_back(static_cast<double>(nanoseconds) / 1e6);
        used[i] = false;
    }
}
