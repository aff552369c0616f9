#!/usr/bin/env bash
# Builds the C libraries of the browser build with Debian's emscripten, from
# Debian's own source packages: SDL2, FreeType, SDL2_ttf, SDL2_image, SQLite
# and OpenSSL's libcrypto, static, installed into one prefix. The header-only
# libraries (nlohmann/json, GLM) are copied from their installed Debian
# packages. Everything is cached in the build folder: a library whose stamp is
# there is not built again.
#
#   scripts/web/build_deps.sh [CACHE_DIR]     (default build/web-deps)
#
# Fetching adds a deb-src entry beside the Debian one for the time of the
# download and removes it again.
set -euo pipefail
cd "$(dirname "$0")/../.."

CACHE="${1:-build/web-deps}"
mkdir -p "$CACHE"
CACHE="$(cd "$CACHE" && pwd)"
SRC="$CACHE/src"
PREFIX="$CACHE/prefix"
STAMPS="$CACHE/stamps"
LOGS="$CACHE/logs"
mkdir -p "$SRC" "$PREFIX/include" "$PREFIX/lib" "$STAMPS" "$LOGS"
JOBS="${JOBS:-$(nproc)}"
SOURCES=(libsdl2 freetype libsdl2-ttf libsdl2-image sqlite3 openssl)

# emscripten's optimizer needs Debian's acorn module.
export NODE_PATH=/usr/share/nodejs
export EMCC_SKIP_SANITY_CHECK=1

all_built() {
  for lib in sdl2 freetype sdl2_ttf sdl2_image sqlite openssl headers; do
    [ -f "$STAMPS/$lib" ] || return 1
  done
}
if all_built; then
  echo "web deps: cached in $PREFIX"
  exit 0
fi

# --- fetching ---------------------------------------------------------------
unpacked_dir() {  # the unpacked folder of a source package, or nothing
  local pkg="$1" dsc
  dsc="$(ls "$SRC"/"${pkg}"_*.dsc 2>/dev/null | head -1)" || true
  [ -n "$dsc" ] || return 0
  local base ver
  base="$(basename "$dsc" .dsc)"
  ver="${base#${pkg}_}"
  ver="${ver%%-*}"
  ver="${ver#*:}"
  echo "$SRC/${pkg}-${ver}"
}

fetch_sources() {
  local missing=()
  for pkg in "${SOURCES[@]}"; do
    local dir
    dir="$(unpacked_dir "$pkg")"
    if [ -z "$dir" ] || [ ! -d "$dir" ]; then missing+=("$pkg"); fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local entry=/etc/apt/sources.list.d/project-web-build-src.sources
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  # The deb-src entry: the Debian entries with another type, removed on any exit.
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $sudo tee "$entry" >/dev/null
  trap "$sudo rm -f '$entry'" EXIT
  echo "web deps: fetching the source packages ${missing[*]}"
  $sudo apt-get -o DPkg::Lock::Timeout=300 update -qq
  (cd "$SRC" && apt-get source --download-only -qq "${missing[@]}")
  $sudo rm -f "$entry"
  trap - EXIT
  for pkg in "${missing[@]}"; do
    local dsc
    dsc="$(ls "$SRC"/"${pkg}"_*.dsc | head -1)"
    (cd "$SRC" && dpkg-source --no-check -x "$(basename "$dsc")" >/dev/null)
  done
}
fetch_sources

dir_of() {
  local d
  d="$(unpacked_dir "$1")"
  [ -n "$d" ] && [ -d "$d" ] || { echo "web deps: no unpacked source of $1" >&2; exit 1; }
  echo "$d"
}

# --- building ---------------------------------------------------------------
CMAKE_COMMON=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX"
  -DCMAKE_PREFIX_PATH="$PREFIX")

# run NAME COMMAND...: runs a build step with its output in a log, shown on failure.
run() {
  local name="$1"; shift
  if ! "$@" >>"$LOGS/$name.log" 2>&1; then
    echo "web deps: $name failed; the end of $LOGS/$name.log:" >&2
    tail -40 "$LOGS/$name.log" >&2
    return 1
  fi
}

cmake_lib() {  # cmake_lib NAME SOURCE_DIR EXTRA_ARGS...
  local name="$1" dir="$2"; shift 2
  [ -f "$STAMPS/$name" ] && return 0
  rm -rf "$CACHE/build-$name" "$LOGS/$name.log"
  run "$name" emcmake cmake -S "$dir" -B "$CACHE/build-$name" "${CMAKE_COMMON[@]}" "$@"
  run "$name" cmake --build "$CACHE/build-$name" -j "$JOBS"
  run "$name" cmake --install "$CACHE/build-$name"
  touch "$STAMPS/$name"
  echo "web deps: $name built"
}

build_sdl2() {
  cmake_lib sdl2 "$(dir_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}

build_freetype() {
  cmake_lib freetype "$(dir_of freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_sdl2_ttf() {
  cmake_lib sdl2_ttf "$(dir_of libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF
}

build_sdl2_image() {
  cmake_lib sdl2_image "$(dir_of libsdl2-image)" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SVG=ON \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF
}

build_sqlite() {
  [ -f "$STAMPS/sqlite" ] && return 0
  local dir
  dir="$(dir_of sqlite3)"
  rm -f "$LOGS/sqlite.log"
  # The amalgamation is made by the native configure (it needs tclsh), then compiled by emcc.
  if [ ! -f "$dir/sqlite3.c" ]; then
    (cd "$dir" && run sqlite ./configure --disable-tcl && run sqlite make -j "$JOBS" sqlite3.c)
  fi
  run sqlite emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$dir/sqlite3.c" \
    -o "$CACHE/sqlite3.o"
  rm -f "$PREFIX/lib/libsqlite3.a"
  run sqlite emar rcs "$PREFIX/lib/libsqlite3.a" "$CACHE/sqlite3.o"
  cp "$dir/sqlite3.h" "$dir/sqlite3ext.h" "$PREFIX/include/"
  touch "$STAMPS/sqlite"
  echo "web deps: sqlite built"
}

build_openssl() {
  [ -f "$STAMPS/openssl" ] && return 0
  local dir
  dir="$(dir_of openssl)"
  rm -f "$LOGS/openssl.log"
  (cd "$dir" &&
    { [ -f Makefile ] && make clean >/dev/null 2>&1 || true; } &&
    run openssl env CC=emcc AR=emar RANLIB=emranlib ./Configure linux-generic32 no-asm no-threads \
      no-shared no-tests no-dso no-engine no-afalgeng no-ui-console &&
    run openssl make -j "$JOBS" build_generated &&
    run openssl make -j "$JOBS" libcrypto.a)
  cp "$dir/libcrypto.a" "$PREFIX/lib/"
  rm -rf "$PREFIX/include/openssl"
  cp -r "$dir/include/openssl" "$PREFIX/include/"
  touch "$STAMPS/openssl"
  echo "web deps: openssl built"
}

copy_headers() {
  [ -f "$STAMPS/headers" ] && return 0
  # Copies, so that /usr/include never comes onto the browser build's path.
  rm -rf "$PREFIX/include/nlohmann" "$PREFIX/include/glm"
  cp -r /usr/include/nlohmann /usr/include/glm "$PREFIX/include/"
  touch "$STAMPS/headers"
}

copy_headers
# SDL2's configure is the long part; the libraries that do not need it build beside it.
pids=()
build_sdl2 & pids+=($!)
build_freetype & pids+=($!)
build_sqlite & pids+=($!)
build_openssl & pids+=($!)
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
[ $status -eq 0 ] || exit 1
pids=()
build_sdl2_ttf & pids+=($!)
build_sdl2_image & pids+=($!)
for p in "${pids[@]}"; do wait "$p" || status=1; done
[ $status -eq 0 ] || exit 1
all_built
echo "web deps: built into $PREFIX"
