#!/usr/bin/env bash
# Whole-process figures of headless runs, timed by /usr/bin/time: the peak resident size of a
# drawn run and of an undrawn one, and the frames of game time an undrawn bot run makes per
# second of processor time (start-up included, so a long run is used).
#
# Usage: scripts/bench-process.sh [BUILD_DIR] (default build/bench, built with make bench)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/bench}"
game="$build/whirlwood"
[ -x "$game" ] || { echo "bench-process: $game is missing; run make bench first" >&2; exit 2; }

run() {
    # Prints "wall user system peakKB".
    /usr/bin/time -f "%e %U %S %M" -o /dev/stderr "$game" --headless "$@" 2>&1 >/dev/null | tail -1
}

read -r wall user sys peak < <(run --draw always --bot perfect --seconds 120)
echo "drawn 120 s bot run (--draw always): wall ${wall} s, user ${user} s, peak resident $((peak / 1024)) MiB"
read -r wall user sys peak < <(run --bot perfect --seconds 600)
awk -v u="$user" -v s="$sys" -v w="$wall" -v p="$peak" 'BEGIN {
    printf "undrawn 600 s bot run: wall %s s, processor %.2f s, peak resident %d MiB, %.0f frames per processor second\n",
        w, u + s, p / 1024, 36000 / (u + s) }'
# The headless speed's own figure: long enough that start-up is a small part of it.
read -r wall user sys peak < <(run --bot perfect --seconds 6000)
awk -v u="$user" -v s="$sys" -v w="$wall" 'BEGIN {
    printf "undrawn 6000 s bot run: wall %s s, processor %.2f s (user %s, system %s), %.0f frames per processor second\n",
        w, u + s, u, s, 360000 / (u + s) }'
