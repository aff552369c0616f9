#!/usr/bin/env bash
# Plays the game: in a window when a display is there, otherwise the headless
# demo (a fresh data directory, one minute of play, a summary and a screenshot
# of the final frame). Arguments after the program are passed on as they are.
set -euo pipefail
bin="$1"; shift || true

if [ $# -gt 0 ]; then
  exec "$bin" "$@"
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin"
fi

echo "run: no display (DISPLAY and WAYLAND_DISPLAY are unset): running the headless demo instead"
demo="$(mktemp -d "${TMPDIR:-/tmp}/mergedefence-demo.XXXXXX")"
shot="$demo/final-frame.png"
"$bin" --headless --data-dir "$demo/data" --seconds 60 --autoplay 1 --screenshot "$shot"
echo "run: data directory of the demo: $demo/data"
echo "run: screenshot of the final frame: $shot"
