#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build and the tests need and
# the machine does not have yet. Safe to run again: it only installs what is missing.
set -euo pipefail

packages=(
  cmake g++ make python3
  googletest libgtest-dev libgmock-dev libbenchmark-dev libglm-dev libstb-dev
  clang libclang-rt-14-dev clang-format-16 black
  g++-mingw-w64-x86-64 mingw-w64-x86-64-dev g++-mingw-w64-i686 mingw-w64-i686-dev
  wine64 wine32:i386 xvfb xdotool x11-apps x11-utils openbox
)
# What Wine loads at run time for OpenGL (so Direct3D) and for X display modes, input and
# windows, for 64-bit programs and, through wine32, for 32-bit ones; Debian only recommends
# them, and recommends are not installed.
for arch in amd64 i386; do
  packages+=(libgl1-mesa-dri:$arch libgl1:$arch libglx-mesa0:$arch libxrandr2:$arch libxrender1:$arch
             libxi6:$arch libxcursor1:$arch libxfixes3:$arch libxinerama1:$arch libxcomposite1:$arch)
done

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
# wine32 and the 32-bit libraries come from Debian's i386 architecture.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${as_root[@]}" dpkg --add-architecture i386
fi
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
