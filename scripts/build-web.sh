#!/usr/bin/env bash
# Builds the page into build-web/page: the libraries from Debian's sources once per machine, then the program's own sources.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
web=${WEB_BUILD:-$root/build-web}
jobs=${JOBS:-$(nproc)}
run_tree=${RUN_TREE:?the native run tree, whose assets/ the page preloads}

# The libraries and emscripten's cache are kept outside the tree, keyed by what they are built from.
prefix=$(JOBS=$jobs bash "$root/scripts/build-web-libraries.sh")
export EM_CACHE=$(dirname "$prefix")/em-cache
export NODE_PATH=/usr/share/nodejs

# Configured every time, so that the page always takes the assets of the run tree it was asked for.
emcmake cmake -S "$root" -B "$web/cmake" -DCMAKE_BUILD_TYPE=Release -DDUNGEON_TESTS=OFF -DDUNGEON_TOOLS=OFF \
  -DDUNGEON_WEB_PREFIX="$prefix" -DDUNGEON_WEB_PAGE_DIR="$web/page" -DDUNGEON_WEB_ASSETS="$run_tree/assets" >/dev/null
cmake --build "$web/cmake" -j "$jobs"
