#!/usr/bin/env bash
# A schedule of autoplay sessions across days on one data folder: each session
# is one run of the game (so it boots, loads the save and ends as a player's
# session does), started on a clock that moves on between sessions, so daily
# resets, offline energy, the sign-in and the seven-day goals come round.
#   scripts/play/days.sh DATA_DIR [DAYS [SESSIONS [MINUTES [START]]]]
# defaults: 7 days, 3 sessions a day of 20 minutes, the first on START
# ("yyyy-MM-dd", default 2026-03-02) at 09:00, the next ones 4 hours apart; a
# person's pace (an action every 1-2 s) and 30 s videos. GAME (default: game on
# the path, else scripts/bin/game) and SEED (default 1; session k plays with
# SEED+k) may be set; EXTRA is passed on to every run.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
data="${1:?usage: days.sh DATA_DIR [DAYS [SESSIONS [MINUTES [START]]]]}"
days="${2:-7}"; sessions="${3:-3}"; minutes="${4:-20}"; start="${5:-2026-03-02}"
game="${GAME:-$(command -v game || echo "$here/../bin/game")}"
seed="${SEED:-1}"
k=0
for ((d = 0; d < days; d++)); do
  for ((s = 0; s < sessions; s++)); do
    when="$(date -u -d "$start 09:00:00 UTC + $d days + $((s * 4)) hours" '+%Y-%m-%d %H:%M:%S')"
    echo "days: day $((d + 1)) session $((s + 1)) at $when"
    # shellcheck disable=SC2086
    "$game" --headless --data-dir "$data" --clock "$when" --seed $((seed + k)) --autoplay "$minutes" \
      --pace 1,2 --video-seconds 30 ${EXTRA:-} 2>/dev/null | grep -E '^autoplay:' || true
    k=$((k + 1))
  done
done
