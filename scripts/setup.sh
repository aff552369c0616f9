#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with. Idempotent:
# does nothing when every package is already there.
#   scripts/setup.sh        the desktop build and its tests
#   scripts/setup.sh web    also the browser build (emscripten, the tools that
#                           fetch and build its libraries' source packages,
#                           and headless Chromium for its test)
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libssl-dev openssl
  nlohmann-json3-dev
  libcurl4-openssl-dev
  libsqlite3-dev sqlite3
  libglm-dev
  libgtest-dev libgmock-dev
  libbenchmark-dev
  libcpp-httplib-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-wqy-microhei libpng-dev
  xvfb xauth
  # clang and its runtime (libFuzzer, sanitizers) for `make fuzz`
  clang libclang-rt-14-dev
)
if [ "${1:-}" = "web" ]; then
  PACKAGES+=(emscripten dpkg-dev tcl chromium nodejs node-ws)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
