#!/usr/bin/env bash
# Installs the Debian packages Quorvel needs to build, test and play, when they are missing.
# Runs apt-get as root, or through sudo; says clearly when neither is possible.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev
  libopenal-dev libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libepoxy-dev
  libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libsqlite3-dev nlohmann-json3-dev libglm-dev libimgui-dev libstb-dev
  fonts-noto-core fonts-droid-fallback fonts-wqy-microhei fontconfig
  xvfb xauth
  clang libclang-rt-14-dev clang-format
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "quorvel: installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  SUDO=(sudo -n)
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "quorvel: these Debian packages are missing and I cannot install them:" >&2
  echo "  ${missing[*]}" >&2
  echo "quorvel: run as root, or install sudo, or install them yourself with apt-get." >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update
"${SUDO[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
