#!/usr/bin/env bash
# Starts the game in a window under Xvfb, deals the first level (the greeting's "New player"),
# draws one card from the stock (the game's clock runs from then on), waits until the idle
# hint has shone, and reports the process's share of one core over the still stretch that
# follows. Every scene but SCENE=greeting first answers a first start's privacy dialog "Yes".
# With SCENE=tank it answers the greeting "Played before" instead, which also deals the first
# level, and leaves the table untouched over the live water (distortion and floor caustics); with
# SCENE=greeting it leaves the first dialog over the tank untouched (on a first start the privacy
# dialog, over the tank unblurred); with SCENE=welcome it answers that dialog's "Yes" and leaves
# the greeting that follows over the blurred tank.
# Usage: tools/measure_idle_cpu.sh [BINARY] [SECONDS]
#   BINARY   the game (default build/release/bin/tidemoor, built when missing)
#   SECONDS  how long to measure (default 10)
# Environment: SETTLE (seconds to wait after the move, default 12), RENDER (an SDL render
# driver such as software or opengl; default SDL's own choice), SHOT (a PNG of the last frame,
# written as the game quits, to see what was measured).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release/bin/tidemoor}
seconds=${2:-10}
settle=${SETTLE:-12}

need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdotool >/dev/null || need+=(xdotool)
if [ ${#need[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get install -y "${need[@]}" >/dev/null || { $sudo apt-get update >/dev/null && $sudo apt-get install -y "${need[@]}" >/dev/null; }
fi
if [ ! -x "$bin" ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release -j5 --target tidemoor >/dev/null
fi

display=:$((90 + RANDOM % 100))
data=$(mktemp -d)
Xvfb "$display" -screen 0 1280x1280x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
game=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null && wait "$game" 2>/dev/null
    kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$data"
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

env SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} ${RENDER:+SDL_RENDER_DRIVER=$RENDER} \
    "$bin" --data-dir "$data" ${SHOT:+--screenshot "$SHOT"} >"$data/out.log" 2>&1 &
game=$!
window=$(xdotool search --sync --onlyvisible --name '^Tidemoor$' | head -n1)
sleep 2
# Points of the 540x960 window, scaled for a smaller one.
eval "$(xdotool getwindowgeometry --shell "$window")"
tap() {
    xdotool mousemove --window "$window" $(($1 * WIDTH / 540)) $(($2 * HEIGHT / 960)) click 1
    sleep 0.3
    xdotool mousemove 1270 1270  # the pointer rests outside the window, on nothing
}
scene=${SCENE:-table}
if [ "$scene" != greeting ]; then
    tap 270 612  # the privacy dialog's "Yes, that's fine": the greeting opens over the blur
    sleep 1
fi
if [ "$scene" = welcome ] || [ "$scene" = greeting ]; then
    :  # the dialog over the tank, untouched
elif [ "$scene" = tank ]; then
    tap 270 505  # the greeting's "Played before"
else
    tap 270 431  # the greeting's "New player": the first level is dealt
    sleep 4
    tap 495 172  # a card from the stock: the first move starts the game's clock
fi
# The idle hint shines once, some seconds after the last move; the table is still after it.
sleep "$settle"

ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
hz=$(getconf CLK_TCK)
start=$(ticks)
t0=$(date +%s.%N)
sleep "$seconds"
end=$(ticks)
t1=$(date +%s.%N)
renderer=$(grep -o 'drawing with the [a-z0-9_]* renderer' "$data/out.log" | head -n1 || true)
awk -v a="$start" -v b="$end" -v hz="$hz" -v t0="$t0" -v t1="$t1" -v r="$renderer" 'BEGIN {
    printf "idle CPU: %.2f %% of one core over %.1f s (%s)\n", 100 * (b - a) / hz / (t1 - t0), t1 - t0, r
}'
