#!/usr/bin/env bash
# make web-run: the dev services on loopback serving the browser build's page;
# prints the address to open and serves until Ctrl+C. The services' store is
# kept in build/web-run (the player's own progress lives in the browser).
set -euo pipefail
cd "$(dirname "$0")/../.."
services="$1"; page="$2"; port="${WEB_PORT:-8765}"
mkdir -p build/web-run
echo "web-run: open http://127.0.0.1:$port/web/game.html in a browser (Ctrl+C ends)"
exec "$services" --port "$port" --data-dir build/web-run --web-root "$page"
