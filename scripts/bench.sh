#!/usr/bin/env bash
# Runs every benchmark program found in the given folder. Without a display,
# a virtual one (Xvfb) is started for the window benchmark and stopped after.
set -euo pipefail
dir="$1"
shopt -s nullglob
xvfb_pid=""
cleanup() { if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  # Tall enough for the game's 720 x 1280 window; Xvfb picks a free display number.
  fd_file="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 900x1440x24 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$fd_file" ] && break; sleep 0.1; done
  if [ -s "$fd_file" ]; then export DISPLAY=":$(head -n1 "$fd_file")"; fi
  rm -f "$fd_file"
fi
for b in "$dir"/*_bench; do
  echo "== $(basename "$b")"
  "$b"
done
