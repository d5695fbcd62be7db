#!/usr/bin/env bash
# Builds the page into build-web/page: the libraries from Debian's sources once, then the program's own sources.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
web=${WEB_BUILD:-$root/build-web}
jobs=${JOBS:-$(nproc)}
run_tree=${RUN_TREE:?the native run tree, whose assets/ the page preloads}

# Debian's emscripten cache is read-only; the copy in the build tree takes what the build adds to it.
if [ ! -f "$web/em-cache.stamp" ]; then
  rm -rf "$web/em-cache"
  mkdir -p "$web"
  cp -a "$(env -u EM_CACHE em-config CACHE)" "$web/em-cache"
  touch "$web/em-cache.stamp"
fi
export EM_CACHE=$web/em-cache
export NODE_PATH=/usr/share/nodejs

sources=$web/sources
prefix=$web/deps
mkdir -p "$sources" "$prefix/include" "$prefix/lib" "$web/deps-build"

source_dir() {
  find "$sources" -maxdepth 1 -type d -name "$1-*" | sort | tail -n 1
}

if [ ! -f "$sources/fetched.stamp" ]; then
  (cd "$sources" && apt-get source -qq libsdl2 lua5.1 tinyxml2)
  touch "$sources/fetched.stamp"
fi

if [ ! -f "$prefix/sdl2.stamp" ]; then
  emcmake cmake -S "$(source_dir libsdl2)" -B "$web/deps-build/sdl2" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >"$web/deps-build/sdl2.log"
  cmake --build "$web/deps-build/sdl2" -j "$jobs" >>"$web/deps-build/sdl2.log"
  cmake --install "$web/deps-build/sdl2" >>"$web/deps-build/sdl2.log"
  touch "$prefix/sdl2.stamp"
fi

if [ ! -f "$prefix/tinyxml2.stamp" ]; then
  emcmake cmake -S "$(source_dir tinyxml2)" -B "$web/deps-build/tinyxml2" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -Dtinyxml2_BUILD_TESTING=OFF >"$web/deps-build/tinyxml2.log"
  cmake --build "$web/deps-build/tinyxml2" -j "$jobs" >>"$web/deps-build/tinyxml2.log"
  cmake --install "$web/deps-build/tinyxml2" >>"$web/deps-build/tinyxml2.log"
  touch "$prefix/tinyxml2.stamp"
fi

# Lua 5.1 has no CMake build; its library is every source but the two programs.
if [ ! -f "$prefix/lua.stamp" ]; then
  lua=$(source_dir lua5.1)
  objects=$web/deps-build/lua
  rm -rf "$objects" && mkdir -p "$objects" "$prefix/include/lua5.1"
  library_sources=()
  for file in "$lua"/src/*.c; do
    case $(basename "$file") in lua.c | luac.c | print.c) ;; *) library_sources+=("$file") ;; esac
  done
  # Debian's module paths name the host's multiarch triplet; the page loads no modules.
  echo '#define DEB_HOST_MULTIARCH "wasm32-emscripten"' >"$prefix/include/lua5.1/lua5.1-deb-multiarch.h"
  (cd "$objects" && emcc -O2 -I"$prefix/include/lua5.1" -c "${library_sources[@]}")
  emar rcs "$prefix/lib/liblua5.1.a" "$objects"/*.o
  cp "$lua"/src/lua.h "$lua"/src/luaconf.h "$lua"/src/lualib.h "$lua"/src/lauxlib.h "$lua"/etc/lua.hpp \
    "$prefix/include/lua5.1/"
  touch "$prefix/lua.stamp"
fi

# GLM, CLI11 and stb are headers only; the page sees them without the rest of the host's include folder.
ln -sfn /usr/include/glm "$prefix/include/glm"
ln -sfn /usr/include/CLI "$prefix/include/CLI"
ln -sfn /usr/include/stb "$prefix/include/stb"

# Configured every time, so that the page always takes the assets of the run tree it was asked for.
emcmake cmake -S "$root" -B "$web/cmake" -DCMAKE_BUILD_TYPE=Release -DDUNGEON_TESTS=OFF -DDUNGEON_TOOLS=OFF \
  -DDUNGEON_WEB_PREFIX="$prefix" -DDUNGEON_WEB_PAGE_DIR="$web/page" -DDUNGEON_WEB_ASSETS="$run_tree/assets" >/dev/null
cmake --build "$web/cmake" -j "$jobs"
