#!/usr/bin/env bash
# Cold start of the game in a window against its floors: from the moment the process is started
# to its first presented frame, under a virtual display with SDL's software renderer. The game's
# default start, which chooses its renderer itself (SDL_RENDER_DRIVER unset), is measured too.
#
# Two starts, each against its own floor, bench/coldstart/ColdStartFloor.cpp, a bare SDL program
# that makes the same window (read from a log of the game's own start), makes the same pictures
# at the same sizes into textures and presents once:
# - warm: a start of a game played before, its cache folder holding the pictures rasterised at the
#   last start; its floor reads those very files and uploads their pixels;
# - first: the very first start, in a fresh data folder; its floor rasterises the same SVGs.
# Both run with bench/coldstart/PresentClock.cpp preloaded, which notes the time of the first
# present. Each runs RUNS times (default 15), in turn; the medians are compared.
#
# Usage: [GAME=PROGRAM] scripts/bench-cold-start.sh [BUILD_DIR] (default build/bench, built with make bench)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY-}" ] && [ -z "${WHIRLWOOD_UNDER_DISPLAY-}" ]; then
    WHIRLWOOD_UNDER_DISPLAY=1 exec bash scripts/with-display.sh bash "$0" "$@"
fi

build="${1:-build/bench}"
runs="${RUNS:-15}"
# GAME names another program to measure, an installed one (cmake --install's bin/whirlwood, with
# its own fonts beside it), against the same floors.
game="${GAME:-$build/whirlwood}"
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
cached=$(find "$work/learn/cache/rasters" -name '*.raster' | wc -l)

for ((i = 0; i < runs; i++)); do
    # A start of a game played before: its cache folder holds the rasters of the last start.
    WHIRLWOOD_START_NS=$(date +%s%N) WHIRLWOOD_PRESENT_LOG="$work/game.ms" LD_PRELOAD="$clock" \
        "$game" --frames 1 --data-dir "$work/learn" >/dev/null 2>&1
    WHIRLWOOD_START_NS=$(date +%s%N) WHIRLWOOD_PRESENT_LOG="$work/floor.ms" LD_PRELOAD="$clock" \
        "$floor" warm "$work/rasters.log" "$work/learn/cache/rasters" >/dev/null 2>&1
    WHIRLWOOD_START_NS=$(date +%s%N) WHIRLWOOD_PRESENT_LOG="$work/default.ms" LD_PRELOAD="$clock" \
        "${default[@]}" "$game" --frames 1 --data-dir "$work/learn" >/dev/null 2>&1
    # The very first start, in a fresh data folder: every picture rasterised and written.
    rm -rf "$work/data"
    WHIRLWOOD_START_NS=$(date +%s%N) WHIRLWOOD_PRESENT_LOG="$work/first.ms" LD_PRELOAD="$clock" \
        "$game" --frames 1 --data-dir "$work/data" >/dev/null 2>&1
    WHIRLWOOD_START_NS=$(date +%s%N) WHIRLWOOD_PRESENT_LOG="$work/raster-floor.ms" LD_PRELOAD="$clock" \
        "$floor" rasterise "$work/rasters.log" assets/art >/dev/null 2>&1
done
for f in game floor default first raster-floor; do
    [ "$(wc -l < "$work/$f.ms" 2>/dev/null || echo 0)" = "$runs" ] ||
        { echo "bench-cold-start: $f presented in fewer than $runs runs" >&2; exit 1; }
done

# Column 1: wall clock; column 2: processor time (every thread), steadier on a busy machine.
median() { cut -d' ' -f"$2" "$1" | sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
range() { cut -d' ' -f"$2" "$1" | sort -n | awk 'NR == 1 {lo = $1} {hi = $1} END {print "min " lo ", max " hi}'; }
figure() { echo "$(median "$work/$1.ms" "$2") ms ($(range "$work/$1.ms" "$2"))"; }
ratio() { awk -v a="$(median "$work/$1.ms" "$3")" -v b="$(median "$work/$2.ms" "$3")" 'BEGIN {printf "%.2f", a / b}'; }
echo "window: $(grep -m1 '^window' "$work/rasters.log" | cut -d' ' -f2,3); pictures rasterised: $pictures, of them in the raster cache: $cached; runs: $runs"
for column in 1 2; do
    what=$([ "$column" = 1 ] && echo "wall clock" || echo "processor time")
    echo "$what to the first present:"
    echo "  warm: game $(figure game "$column"), floor reading the cached files $(figure floor "$column"); ratio $(ratio game floor "$column")"
    echo "  very first start: game $(figure first "$column"), floor rasterising $(figure raster-floor "$column"); ratio $(ratio first raster-floor "$column")"
    echo "  warm, default renderer (SDL_RENDER_DRIVER unset): game $(figure default "$column"); ratio to the warm floor $(ratio default floor "$column")"
done
