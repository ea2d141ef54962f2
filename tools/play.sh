#!/usr/bin/env bash
# Plays the game: in a window when a display is there, otherwise headless with a text view.
set -euo pipefail
bin="$1"; shift
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" play "$@"
fi
echo "quorvel: no display found (DISPLAY and WAYLAND_DISPLAY are unset); playing headless instead."
exec "$bin" play --headless "$@"
