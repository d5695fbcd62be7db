// How much memory a process has held, for the tests that end a child which takes too much.
#pragma once

#include <sys/types.h>

// The most resident memory the process has held, in MiB, from its status file; 0 when it cannot be read.
long residentPeakMiB(pid_t pid);
// The most resident memory that any one child of the process, among those running now, has held, in MiB.
long childrenPeakMiB(pid_t parent);
