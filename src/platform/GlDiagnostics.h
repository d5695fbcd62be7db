// GL error and framebuffer status reports on standard output.
#pragma once

// Prints one pending GL error, if any, tagged with the caller's source file and line. The file is the caller's own:
// the compiler fills it in at each call.
void reportGlError(int line, const char* file = __builtin_FILE());

// Tests the framebuffer bound to GL_FRAMEBUFFER; prints its status and returns false when it is incomplete.
bool checkFramebuffer();
