#!/usr/bin/env bash
# Starts the game in a window when there is a display, otherwise headless.
exe="$1"; shift
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe" "$@"
fi
echo "No display found: running headless."
if "$exe" --help 2>/dev/null | grep -q -- '--autoplay'; then
  exec "$exe" --headless --autoplay --levels 5 --log-level warning "$@"
fi
exec "$exe" --headless --frames 600 --summary /dev/stdout "$@"
