#!/usr/bin/env bash
# The include check on small made-up game/ trees: each tree either passes or
# fails with the include that breaks the order named by file and line.
set -euo pipefail

check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check_layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# tree NAME FILE=LINE... : a fresh tree with each FILE holding the one LINE.
tree() {
  local dir="$work/$1"
  shift
  rm -rf "$dir"
  mkdir -p "$dir"
  for spec in "$@"; do
    local file=${spec%%=*}
    mkdir -p "$dir/$(dirname "$file")"
    printf '#pragma once\n%s\n' "${spec#*=}" >"$dir/$file"
  done
  echo "$dir"
}

# expect pass|fail TEXT NAME FILE=LINE... : runs the check on the tree; a
# failing run must print TEXT.
expect() {
  local want=$1 text=$2 name=$3
  shift 3
  local dir out rc=0
  dir=$(tree "$name" "$@")
  out=$(bash "$check" "$dir" 2>&1) || rc=$?
  if [ "$want" = pass ] && [ "$rc" -ne 0 ]; then
    echo "FAIL $name: expected to pass, got: $out"
    failures=$((failures + 1))
  elif [ "$want" = fail ] && { [ "$rc" -ne 1 ] || [[ $out != *"$text"* ]]; }; then
    echo "FAIL $name: expected a failure naming '$text', got (rc $rc): $out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

expect pass "" downward_and_own_folder \
  'ui/panel.h=#include "game/foundation/config.h"' \
  'ui/other.cpp=#include "game/ui/panel.h"' \
  'scenes/main.cpp=#include "game/guide/guide.h"' \
  'guide/guide.h=#include "game/gameplay/hub/page.h"' \
  'cash/view.cpp=#include "game/rewards/support.h"' \
  'activities/sign/view.cpp=#include "game/rewards/support.h"' \
  'scenes/entry.cpp=#include "game/app_entry.h"' \
  'app_entry.h=#include "engine/core/world.h"'
expect fail "ui/panel.cpp:2: game/ui/ includes game/scenes/list.h" lower_includes_higher \
  'ui/panel.cpp=#include "game/scenes/list.h"'
expect fail "data/record.h:2: game/data/ includes game/cash/state.h" record_includes_cash \
  'data/record.h=#include "game/cash/state.h"'
expect fail "rewards/view.cpp:2: game/rewards/ includes game/activities/a.h" below_both_includes_activities \
  'rewards/view.cpp=#include "game/activities/a.h"'
expect fail "boot/page.cpp:2: game/boot/ includes game/activities/x.h" peers_do_not_include_each_other \
  'boot/page.cpp=#include "game/activities/x.h"'
expect fail "foundation/t.cpp:2: game/foundation/ includes game/app_entry.h" seam_is_at_the_top \
  'foundation/t.cpp=#include "game/app_entry.h"'
expect fail "folder game/extras/ has no place" unknown_folder \
  'extras/x.h=#include "game/foundation/config.h"'
expect fail "ui/a.h:2: game/ui/ includes game/nowhere/b.h" unknown_target \
  'ui/a.h=#  include "game/nowhere/b.h"'
expect pass "" commented_include_is_not_an_include \
  'ui/a.h=// #include "game/scenes/list.h"'

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
