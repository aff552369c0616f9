#!/usr/bin/env bash
# make web-test: the browser build played in headless Chromium against the dev
# services on loopback (scripts/web/web_test.mjs). Arguments: the dev services
# program, the page's folder, the folder for the screenshot.
set -euo pipefail
cd "$(dirname "$0")/../.."
services="$1"; page="$2"; out="$3"
flags=()
# Node 20 and later have a WebSocket behind this flag; older ones use node-ws.
if node --experimental-websocket -e 0 2>/dev/null; then flags+=(--experimental-websocket); fi
export NODE_PATH=/usr/share/nodejs
exec node "${flags[@]}" scripts/web/web_test.mjs --services "$services" --page-dir "$page" --out "$out"
