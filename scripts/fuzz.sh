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
    table_check_fuzz) seeds=("$root/assets/Config" "$root/assets/Config_Audit" "$root/assets/Text") ;;
    run_tape_fuzz) seeds=("$root/tests/fixtures/tapes") ;;
  esac
  echo "== $name (${seconds}s)"
  log="$corpus_root/$name.log"
  # An input that takes seconds is a fault as much as a crash (a hang on a
  # downloaded text): libFuzzer only reports slow units, so the log decides.
  if ! "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout="${FUZZ_TIMEOUT:-10}" \
      -report_slow_units="${FUZZ_SLOW_SECONDS:-2}" -print_final_stats=1 \
      -artifact_prefix="$corpus_root/$name-" "$corpus" "${seeds[@]}" 2>"$log"; then
    echo "$name found a fault; see $log and the artifact beside it"
    tail -n 40 "$log"
    status=1
  elif grep -qE "^Slow unit:|ALARM: working on the last Unit|ERROR: libFuzzer: timeout" "$log"; then
    echo "$name found a slow input; see $log and the slow-unit artifact beside it"
    grep -E "^Slow unit:|ALARM|timeout|slow-unit" "$log" | head -n 10
    status=1
  else
    grep -E "stat::number_of_executed_units|Done" "$log" | tail -n 2
  fi
done
exit $status
