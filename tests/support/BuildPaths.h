// Where this build keeps its run tree and the tests' pictures. The values live in one generated source, so that
// every other test source compiles the same in any clone and the compiler cache serves it from one clone to the next.
#pragma once

namespace buildpaths {
extern const char* const runDir;
extern const char* const artefactDir;
// The source tree, for the lists that tests keep beside their code.
extern const char* const sourceDir;
} // namespace buildpaths

#define DUNGEON_RUN_DIR (buildpaths::runDir)
#define DUNGEON_ARTEFACT_DIR (buildpaths::artefactDir)
