#!/usr/bin/env bash
# Builds the page's libraries (SDL2, SDL2_mixer, Lua, tinyxml2) from Debian's sources with emscripten, once per machine, and
# prints the folder they are installed in. The folder is named by the Debian source versions, the emscripten
# version and this script, so a new version or a new recipe builds afresh beside the old ones.
set -euo pipefail

jobs=${JOBS:-$(nproc)}
cache_root=${DUNGEON_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/dungeon-web}
packages=(libsdl2 libsdl2-mixer lua5.1 tinyxml2)

# What apt-get source would fetch, as name_version, read from the .dsc names without fetching anything.
versions=$(apt-get source --print-uris "${packages[@]}" | grep -o "[^/']*\.dsc'" | sed "s/\.dsc'$//; s/%2[bB]/+/g" |
  tr '\n' '-')
recipe=$(sha256sum "$0" | cut -c 1-12)
key=${versions}emscripten_$(emcc -dumpversion)-$recipe
home=$cache_root/$key
prefix=$home/prefix
export EM_CACHE=$home/em-cache
export NODE_PATH=/usr/share/nodejs

if [ -f "$home/complete.stamp" ]; then
  echo "$prefix"
  exit 0
fi

# Built in a scratch folder of the cache and moved into place when whole, so an interrupted build is never taken.
mkdir -p "$cache_root"
work=$(mktemp -d "$cache_root/building.XXXXXX")
trap 'rm -rf "$work"' EXIT
sources=$work/sources
build=$work/build
staged=$work/prefix
mkdir -p "$sources" "$build" "$staged/include" "$staged/lib"
echo "Building the page's libraries into $home (once per machine; log in $build)" >&2

# Debian's emscripten cache is read-only; the copy takes what the builds add to it (its system libraries).
if [ ! -f "$home/em-cache.stamp" ]; then
  rm -rf "$EM_CACHE"
  mkdir -p "$home"
  cp -a "$(env -u EM_CACHE em-config CACHE)" "$EM_CACHE"
  touch "$home/em-cache.stamp"
fi

(cd "$sources" && apt-get source -qq "${packages[@]}") >"$build/fetch.log" 2>&1
source_dir() {
  find "$sources" -maxdepth 1 -type d -name "$1-[0-9]*" | sort | tail -n 1
}

# The libraries are installed where they will stay, so that their CMake files name the final folder.
emcmake cmake -S "$(source_dir libsdl2)" -B "$build/sdl2" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >"$build/sdl2.log"
cmake --build "$build/sdl2" -j "$jobs" >>"$build/sdl2.log"
DESTDIR=$work/root cmake --install "$build/sdl2" >>"$build/sdl2.log"

emcmake cmake -S "$(source_dir tinyxml2)" -B "$build/tinyxml2" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -Dtinyxml2_BUILD_TESTING=OFF >"$build/tinyxml2.log"
cmake --build "$build/tinyxml2" -j "$jobs" >>"$build/tinyxml2.log"
DESTDIR=$work/root cmake --install "$build/tinyxml2" >>"$build/tinyxml2.log"

# Our own mixer feeds SDL2_mixer's music hook, so it needs none of the codecs: WAV alone, as a static library.
emcmake cmake -S "$(source_dir libsdl2-mixer)" -B "$build/sdl2-mixer" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$work/root$prefix/lib/cmake/SDL2" \
  >"$build/sdl2-mixer.log"
cmake --build "$build/sdl2-mixer" -j "$jobs" >>"$build/sdl2-mixer.log"
DESTDIR=$work/root cmake --install "$build/sdl2-mixer" >>"$build/sdl2-mixer.log"
cp -a "$work/root$prefix/." "$staged/"

# Lua 5.1 has no CMake build; its library is every source but the two programs.
lua=$(source_dir lua5.1)
objects=$build/lua
mkdir -p "$objects" "$staged/include/lua5.1"
library_sources=()
for file in "$lua"/src/*.c; do
  case $(basename "$file") in lua.c | luac.c | print.c) ;; *) library_sources+=("$file") ;; esac
done
# Debian's module paths name the host's multiarch triplet; the page loads no modules.
echo '#define DEB_HOST_MULTIARCH "wasm32-emscripten"' >"$staged/include/lua5.1/lua5.1-deb-multiarch.h"
(cd "$objects" && emcc -O2 -I"$staged/include/lua5.1" -c "${library_sources[@]}") >"$build/lua.log" 2>&1
emar rcs "$staged/lib/liblua5.1.a" "$objects"/*.o
cp "$lua"/src/lua.h "$lua"/src/luaconf.h "$lua"/src/lualib.h "$lua"/src/lauxlib.h "$lua"/etc/lua.hpp \
  "$staged/include/lua5.1/"

# GLM, CLI11 and stb are headers only; the page sees them without the rest of the host's include folder.
ln -sfn /usr/include/glm "$staged/include/glm"
ln -sfn /usr/include/CLI "$staged/include/CLI"
ln -sfn /usr/include/stb "$staged/include/stb"

rm -rf "$prefix"
mv "$staged" "$prefix"
touch "$home/complete.stamp"
echo "$prefix"
