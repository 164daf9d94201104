#!/usr/bin/env bash
# Starts the game in a window when there is a display, otherwise headless
# with the autoplay bot for a few levels.
exe="$1"; shift
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe" "$@"
fi
echo "No display found: running headless with the autoplay bot."
exec "$exe" --headless --autoplay --levels 5 --frames 60000 "$@"
