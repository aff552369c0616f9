#!/usr/bin/env bash
# Plays the game: in a window when a display is there, otherwise the headless demo.
set -euo pipefail
bin="$1"; shift || true
exec "$bin" "$@"
