#!/usr/bin/env bash
# Starts the game in a 540x960 window under Xvfb, over an empty data folder, several times, and
# reports the median CPU time from exec to the first frame presented (the line the game writes
# with TIDEMOOR_REPORT_FIRST_FRAME set, all threads) and the wall time from exec until that line is written.
# Usage: tools/measure_first_frame.sh [BINARY] [RUNS]
#   BINARY   the game (default build/release/bin/tidemoor)
#   RUNS     how many starts (default 7)
# Environment: RENDER (an SDL render driver such as software or opengl; default software).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release/bin/tidemoor}
runs=${2:-7}
command -v Xvfb >/dev/null || { echo "needs Xvfb (apt-get install xvfb)"; exit 1; }
[ -x "$bin" ] || { echo "no $bin: build the release preset first"; exit 1; }

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1280x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
data=$(mktemp -d)
game=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null && wait "$game" 2>/dev/null
    kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$data"
}
trap cleanup EXIT
export DISPLAY=$display
sleep 1

cpu=()
wall=()
for run in $(seq "$runs"); do
    rm -rf "$data/run" && mkdir -p "$data/run"
    t0=$(date +%s.%N)
    env SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} SDL_RENDER_DRIVER=${RENDER:-software} TIDEMOOR_REPORT_FIRST_FRAME=1 \
        "$bin" --data-dir "$data/run" --window 540x960 >"$data/out.log" 2>&1 &
    game=$!
    line=""
    for _ in $(seq 1000); do
        line=$(grep -o 'first frame presented after [0-9.]* s of CPU' "$data/out.log" || true)
        [ -n "$line" ] && break
        sleep 0.01
    done
    t1=$(date +%s.%N)
    kill "$game" 2>/dev/null && wait "$game" 2>/dev/null || true
    game=""
    [ -n "$line" ] || { echo "run $run: no first frame within 10 s"; continue; }
    cpu+=("$(echo "$line" | awk '{print $5}')")
    wall+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "first frame: median $(median "${cpu[@]}") s of CPU, $(median "${wall[@]}") s wall (runs: ${cpu[*]})"
