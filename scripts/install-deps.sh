#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build and the tests need and
# the machine does not have yet. Safe to run again: it only installs what is missing.
set -euo pipefail

packages=(
  cmake g++ make python3
  googletest libgtest-dev libgmock-dev libbenchmark-dev libglm-dev
  clang libclang-rt-14-dev
  g++-mingw-w64-x86-64 mingw-w64-x86-64-dev
  wine64 xvfb libgl1-mesa-dri xdotool x11-apps
  # What Wine loads at run time for OpenGL (so Direct3D) and for X display modes,
  # input and windows; Debian only recommends them, and recommends are not installed.
  libgl1 libglx-mesa0 libxrandr2 libxrender1 libxi6 libxcursor1 libxfixes3 libxinerama1 libxcomposite1
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
