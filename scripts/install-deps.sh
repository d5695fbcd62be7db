#!/usr/bin/env bash
# Installs the Debian packages that building, generating data and testing need; only what is missing.
# With --web, also what the page and its test need: emscripten, Chromium and Debian's source packages.
set -euo pipefail

packages=(
  build-essential cmake pkg-config make git ccache
  clang libclang-rt-14-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libglew-dev libglm-dev liblua5.1-0-dev libtinyxml2-dev libcli11-dev
  libgl-dev libgl1-mesa-dri libglx-mesa0 mesa-utils
  libfreetype-dev libpng-dev zlib1g-dev fonts-averia-gwf libassimp-dev
  libgtest-dev googletest
  xvfb xauth x11-utils xdotool openbox
  assimp-testmodels
)
web=false
if [ "${1:-}" = "--web" ]; then
  web=true
  packages=(emscripten chromium dpkg-dev libstb-dev python3 python3-pil)
fi

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

# SDL2, Lua and tinyxml2 are built for the page from Debian's sources: apt needs deb-src entries for the same suites.
if $web && ! grep -rqsE '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  for list in /etc/apt/sources.list.d/*.sources; do
    [ -f "$list" ] || continue
    sed -E 's/^Types:.*/Types: deb-src/' "$list" |
      $sudo tee "/etc/apt/sources.list.d/dungeon-web-src-$(basename "$list")" >/dev/null
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $sudo tee /etc/apt/sources.list.d/dungeon-web-src.list >/dev/null
  fi
  $sudo apt-get update -qq
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
