#!/usr/bin/env bash
# Runs every fuzz target in the given folder for a bounded time each, with its
# own corpus under the build folder, seeded from the shipped content.
set -euo pipefail
dir="$1"
seconds="${2:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
corpus_root="$dir/corpus"
shopt -s nullglob
status=0
for target in "$dir"/*_fuzz; do
  name="$(basename "$target")"
  corpus="$corpus_root/$name"
  mkdir -p "$corpus"
  seeds=()
  case "$name" in
    table_fuzz) seeds=("$root/assets/Config" "$root/assets/Config_Audit") ;;
    string_table_fuzz) seeds=("$root/assets/Text") ;;
  esac
  echo "== $name (${seconds}s)"
  if ! "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 -print_final_stats=1 \
      -artifact_prefix="$corpus_root/$name-" "$corpus" "${seeds[@]}" 2>"$corpus_root/$name.log"; then
    echo "$name found a fault; see $corpus_root/$name.log and the artifact beside it"
    tail -n 40 "$corpus_root/$name.log"
    status=1
  else
    grep -E "stat::number_of_executed_units|Done" "$corpus_root/$name.log" | tail -n 2
  fi
done
exit $status
