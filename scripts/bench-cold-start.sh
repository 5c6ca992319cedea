#!/usr/bin/env bash
# Cold start of the game in a window against its floor: from the moment the process is started
# to its first presented frame, under a virtual display with SDL's software renderer. The game's
# default start, which chooses its renderer itself (SDL_RENDER_DRIVER unset), is measured too.
#
# The floor is bench/coldstart/ColdStartFloor.cpp: a bare SDL program that makes the same window,
# rasterises the same pictures at the same sizes (read from a log of the game's own start) and
# presents once. Both run with bench/coldstart/PresentClock.cpp preloaded, which notes the time
# of the first present. Each runs RUNS times (default 15), in turn; the medians are compared.
# The game's figure is a start of a game played before (its cache folder holds the pictures
# rasterised at the last start); its very first start, in a fresh data folder, is given too.
#
# Usage: scripts/bench-cold-start.sh [BUILD_DIR] (default build/bench, built with make bench)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY-}" ] && [ -z "${WHIRLWOOD_UNDER_DISPLAY-}" ]; then
    WHIRLWOOD_UNDER_DISPLAY=1 exec bash scripts/with-display.sh bash "$0" "$@"
fi

build="${1:-build/bench}"
runs="${RUNS:-15}"
game="$build/whirlwood"
floor="$build/whirlwood_cold_start_floor"
clock="$(realpath "$build/libwhirlwood_present_clock.so")"
for f in "$game" "$floor" "$clock"; do
    [ -e "$f" ] || { echo "bench-cold-start: $f is missing; run make bench first" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_RENDER_DRIVER=software
export SDL_AUDIODRIVER=dummy
# The game as a player starts it: no renderer named.
default=(env -u SDL_RENDER_DRIVER)

# One start of the game, to learn its window and its rasters.
WHIRLWOOD_RASTER_LOG="$work/rasters.log" LD_PRELOAD="$clock" \
    "$game" --frames 1 --data-dir "$work/learn" >/dev/null 2>&1
pictures=$(grep -vc '^window' "$work/rasters.log" || true)

for ((i = 0; i < runs; i++)); do
    # A start of a game played before: its cache folder holds the rasters of the last start.
    WHIRLWOOD_START_NS=$(date +%s%N) WHIRLWOOD_PRESENT_LOG="$work/game.ms" LD_PRELOAD="$clock" \
        "$game" --frames 1 --data-dir "$work/learn" >/dev/null 2>&1
    WHIRLWOOD_START_NS=$(date +%s%N) WHIRLWOOD_PRESENT_LOG="$work/default.ms" LD_PRELOAD="$clock" \
        "${default[@]}" "$game" --frames 1 --data-dir "$work/learn" >/dev/null 2>&1
    # The very first start, in a fresh data folder: every picture rasterised and written.
    rm -rf "$work/data"
    WHIRLWOOD_START_NS=$(date +%s%N) WHIRLWOOD_PRESENT_LOG="$work/first.ms" LD_PRELOAD="$clock" \
        "$game" --frames 1 --data-dir "$work/data" >/dev/null 2>&1
    WHIRLWOOD_START_NS=$(date +%s%N) WHIRLWOOD_PRESENT_LOG="$work/floor.ms" LD_PRELOAD="$clock" \
        "$floor" "$work/rasters.log" assets/art >/dev/null 2>&1
done

# Column 1: wall clock, the goal's figure; column 2: processor time, steadier on a busy machine.
median() { cut -d' ' -f"$2" "$1" | sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
range() { cut -d' ' -f"$2" "$1" | sort -n | awk 'NR == 1 {lo = $1} {hi = $1} END {print "min " lo ", max " hi}'; }
echo "window: $(grep -m1 '^window' "$work/rasters.log" | cut -d' ' -f2,3); pictures rasterised: $pictures; runs: $runs"
for column in 1 2; do
    what=$([ "$column" = 1 ] && echo "wall clock" || echo "processor time")
    g=$(median "$work/game.ms" "$column")
    f=$(median "$work/floor.ms" "$column")
    first=$(median "$work/first.ms" "$column")
    echo "$what to the first present: game median $g ms ($(range "$work/game.ms" "$column")), floor median $f ms ($(range "$work/floor.ms" "$column")); the game's very first start $first ms ($(range "$work/first.ms" "$column"))"
    awk -v g="$g" -v f="$f" -v x="$first" -v w="$what" 'BEGIN {printf "%s ratio: %.2f (very first start: %.2f)\n", w, g / f, x / f}'
    d=$(median "$work/default.ms" "$column")
    echo "$what to the first present, default renderer (SDL_RENDER_DRIVER unset): game median $d ms ($(range "$work/default.ms" "$column"))"
    awk -v d="$d" -v f="$f" -v w="$what" 'BEGIN {printf "%s ratio, default renderer: %.2f\n", w, d / f}'
done
