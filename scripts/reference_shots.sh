#!/usr/bin/env bash
# Takes the reference pictures of the demo (start screen, hub in battle, a
# merge, a popup, a boss level) into docs/screens/, with a seeded headless run.
#   bash scripts/reference_shots.sh [GAME_BINARY]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$root/build/release/apps/game/game}"
out="$root/docs/screens"
work="$(mktemp -d "${TMPDIR:-/tmp}/reference-shots.XXXXXX")"
trap 'rm -rf "$work"' EXIT
# The pictures are taken into the work folder and replace the old ones only
# when the whole script has played.
"$bin" --headless --seed 7 --data-dir "$work/data" --shots "$work/shots" --script "$out/reference.script" \
  >"$work/log" 2>&1 || { tail -20 "$work/log"; exit 1; }
cp "$work"/shots/*.png "$out/"
echo "reference_shots: pictures in $out"
