// The fatal-error path of the window's and the renderer's set-up, and SDL's own error reports.
#pragma once

// Prints the message with SDL's current error text, then the note, if any, on a line of standard error, shuts SDL down
// and ends the process with status 1.
[[noreturn]] void sdlFatal(const char* message, const char* note = nullptr);

// Reports and clears a pending SDL error, tagged with the caller's source line.
void checkSdlError(int line);
