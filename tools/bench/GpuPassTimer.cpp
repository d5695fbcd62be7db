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

void GpuPassTimer::passBegins(RenderPass pass)
{
    glBeginQuery(GL_TIME_ELAPSED, queries[static_cast<int>(pass)]);
}

void GpuPassTimer::passEnds(RenderPass pass)
{
    glEndQuery(GL_TIME_ELAPSED);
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
