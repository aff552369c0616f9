#!/usr/bin/env bash
# Builds the browser version into build/web: its C libraries first (cached,
# scripts/web/build_deps.sh), then the game with Debian's emscripten.
# Output: build/web/apps/web/game.{html,js,wasm,data}.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/web/build_deps.sh build/web-deps
export NODE_PATH=/usr/share/nodejs   # emscripten's optimizer needs Debian's acorn
export EMCC_SKIP_SANITY_CHECK=1
if [ ! -f build/web/build.ninja ]; then
  emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DPROJECT_WEB_DEPS="$PWD/build/web-deps/prefix" >/dev/null
fi
cmake --build build/web -j "${JOBS:-$(nproc)}"
echo "web: build/web/apps/web/game.html"
