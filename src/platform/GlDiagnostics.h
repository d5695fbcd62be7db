// GL error and framebuffer status reports on standard output.
#pragma once

// Prints one pending GL error, if any, tagged with the caller's source line.
void reportGlError(int line);

// Tests the framebuffer bound to GL_FRAMEBUFFER; prints its status and returns false when it is incomplete.
bool checkFramebuffer();
