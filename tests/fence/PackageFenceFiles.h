// Where this build keeps the package fence, its table of packages and the probe library that the fence is tried on.
#pragma once

namespace fencefiles {
extern const char* const script;
extern const char* const table;
extern const char* const probe;
// The probe's sources, whose includes the fence reads.
extern const char* const probeFolder;
} // namespace fencefiles
