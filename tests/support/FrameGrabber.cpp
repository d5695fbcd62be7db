// Reads the back buffer after the overlay pass, before the frame is presented.
#include "support/FrameGrabber.h"

#include "platform/Window.h"
#include "readback/FrameReadback.h"

void FrameGrabber::passEnds(RenderPass pass)
{
    if (pass == RenderPass::Overlay)
        picture = readback::backBuffer(window.width, window.height);
}
