#!/usr/bin/env bash
# The crash test: plays the game headless and kills it with SIGKILL a few hundred times, most
# kills aimed into a save of the player's progress, and checks after each kill that the store
# loads without a report of damage, holds the old or the new value of every key (coins and
# bought knives among them), and that the game starts on it without a word.
#
# The game tells the test of its saves, step by step, through the save watch
# (WHIRLWOOD_SAVE_WATCH_FD, see app/SaveWatch.h); without that variable it never does.
# Those kills land between the steps a save reports, or a little after, and miss the
# microseconds of a single system call. A second part, the call sweep, preloads a shim
# (tests/crash/shim) that kills the game at the K-th open/write/fsync/rename/link/unlink of its
# store: every K of the first saves of a bot run, and random K over all of its saves.
#
# Usage: scripts/crash-test.sh            (make crash-test builds first, then runs this)
#   CRASH_RUNS=N     how many killed runs (default 300)
#   CRASH_JOBS=N     how many at a time (default 4, at most 8)
#   CRASH_SEED=N     the seed of the plan of kills (default: a new one, printed; give it
#                    again to repeat the same plan)
#   CRASH_BUILD=DIR  the build folder (default build/dev)
#   CRASH_MUTANT=M   run both parts on a store made wrong on purpose by the shim ("in-place":
#                    written over its file; "no-backup"; or "in-place,no-backup"): the test must
#                    fail then
# Exit status: 0 when every run left a good store, 1 on any failure (the folders of the failed
# runs are kept and named), 2 when the test cannot run.
set -euo pipefail

cd "$(dirname "$0")/.."
build="${CRASH_BUILD:-build/dev}"
runs="${CRASH_RUNS:-300}"
jobs="${CRASH_JOBS:-4}"
seed="${CRASH_SEED:-$(( (RANDOM << 15 | RANDOM) % 1000000 ))}"

for program in whirlwood whirlwood_crash_test libwhirlwood_crash_shim.so; do
    if [ ! -x "$build/$program" ]; then
        echo "crash-test: no $build/$program; build it first (make crash-test does)" >&2
        exit 2
    fi
done

work="$(mktemp -d "${TMPDIR:-/tmp}/whirlwood-crash-test.XXXXXX")"
status=0
"$build/whirlwood_crash_test" --game "$build/whirlwood" --work "$work" \
    --runs "$runs" --jobs "$jobs" --seed "$seed" --shim "$build/libwhirlwood_crash_shim.so" \
    ${CRASH_MUTANT:+--mutant "$CRASH_MUTANT"} || status=$?
if [ "$status" -eq 0 ]; then
    rm -rf "$work"
else
    echo "crash-test: FAILED (seed $seed); the test's folders are in $work" >&2
fi
exit "$status"
