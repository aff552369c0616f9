#!/usr/bin/env bash
# Checks that includes inside game/ run one way: a file may include game/
# headers of its own folder and of the folders below it, never of a folder at
# its own rank or above. Prints every include that breaks the order and exits
# non-zero when there is one.
#
#   scripts/check_layers.sh [GAME_DIR]     (default: game/ beside this script)
#
# The order, lowest first; folders on one line are peers and may not include
# each other. Files directly in game/ (the program's seam, which the scenes
# fill in) count as part of scenes.
set -euo pipefail

LAYERS=(
  "foundation"
  "data"
  "ui"
  "platform"
  "rewards"
  "boot activities"
  "cash"
  "gameplay"
  "guide"
  "scenes"
)

game_dir="${1:-$(cd "$(dirname "$0")/.." && pwd)/game}"
game_dir="${game_dir%/}"
if [ ! -d "$game_dir" ]; then
  echo "check_layers: no folder $game_dir" >&2
  exit 2
fi

order=""
for i in "${!LAYERS[@]}"; do
  for folder in ${LAYERS[$i]}; do order+="$folder=$i "; done
done

find "$game_dir" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.inl' \) |
  LC_ALL=C sort |
  awk -v root="$game_dir/" -v order="$order" '
    function folder_of(path) { return index(path, "/") ? substr(path, 1, index(path, "/") - 1) : "scenes" }
    BEGIN {
      n = split(order, pairs, " ")
      for (i = 1; i <= n; i++) { split(pairs[i], kv, "="); rank[kv[1]] = kv[2] + 0 }
      faults = 0
    }
    {
      file = $0
      rel = substr(file, length(root) + 1)
      folder = folder_of(rel)
      if (!(folder in rank)) {
        print rel ": folder game/" folder "/ has no place in the layer order (scripts/check_layers.sh)"
        faults++
        next
      }
      line = 0
      while ((getline text < file) > 0) {
        line++
        if (!match(text, /^[ \t]*#[ \t]*include[ \t]*"game\/[^"]+"/)) continue
        target = substr(text, RSTART, RLENGTH)
        sub(/^[^"]*"game\//, "", target)
        sub(/"$/, "", target)
        to = folder_of(target)
        if (to == folder) continue
        if (!(to in rank) || rank[to] >= rank[folder]) {
          print rel ":" line ": game/" folder "/ includes game/" target ", which is not below it"
          faults++
        }
      }
      close(file)
    }
    END {
      if (faults > 0) { print "check_layers: " faults " include(s) against the layer order" > "/dev/stderr"; exit 1 }
      print "check_layers: every include in " root " runs downward"
    }'
