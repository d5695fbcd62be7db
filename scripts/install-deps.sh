#!/usr/bin/env bash
# Installs the Debian packages that building, generating data and testing need; only what is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config make git
  clang libclang-rt-14-dev
  libsdl2-dev libsdl2-image-dev libglew-dev libglm-dev liblua5.1-0-dev libtinyxml2-dev libcli11-dev
  libgl-dev libgl1-mesa-dri libglx-mesa0 mesa-utils
  libfreetype-dev libpng-dev zlib1g-dev fonts-averia-gwf libassimp-dev
  libgtest-dev googletest
  xvfb xauth x11-utils xdotool
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
