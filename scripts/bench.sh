#!/usr/bin/env bash
# Runs every benchmark program found in the given folder.
set -euo pipefail
dir="$1"
shopt -s nullglob
for b in "$dir"/*_bench; do
  echo "== $(basename "$b")"
  "$b"
done
