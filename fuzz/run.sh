#!/usr/bin/env bash
# Runs every fuzz target of build/fuzz for SECONDS seconds each, side by side, one core each.
# The checked-in seeds of fuzz/corpus/<target>/ are only read; what the fuzzer learns goes to
# build/fuzz/corpus/<target>/ and is reused by the next run. A crash, a leak, a sanitizer report
# or an input slower than 10 s fails the run; its input is kept as
# build/fuzz/crashes/<target>-crash-<hash> (feed it back with build/fuzz/<target> FILE).
#
#   fuzz/run.sh [SECONDS]    default 60
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds=${1:-60}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
    echo "fuzz: SECONDS must be a whole number of seconds, 1 or more (got '$seconds')" >&2
    exit 2
fi
build=build/fuzz
mapfile -t targets < <(cd fuzz && ls -- *Fuzz.cpp | sed 's/\.cpp$//')
mkdir -p "$build/crashes" "$build/logs"

pids=()
for target in "${targets[@]}"; do
    if [ ! -x "$build/$target" ]; then
        echo "fuzz: $build/$target is not built; run make fuzz" >&2
        exit 2
    fi
    mkdir -p "$build/corpus/$target"
    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 -print_final_stats=1
        -artifact_prefix="$build/crashes/$target-")
    if [ -f "fuzz/dict/$target.dict" ]; then
        options+=(-dict="fuzz/dict/$target.dict")
    fi
    "$build/$target" "${options[@]}" "$build/corpus/$target" "fuzz/corpus/$target" \
        >"$build/logs/$target.log" 2>&1 </dev/null &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    log="$build/logs/$target.log"
    if wait "${pids[$i]}"; then
        runs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+).*/\1/p' "$log" | tail -n 1)
        echo "fuzz: $target: clean, ${runs:-?} inputs in $seconds s (corpus $(ls "$build/corpus/$target" | wc -l) files)"
    else
        failed=$((failed + 1))
        echo "fuzz: $target: FAILED; the end of $log:"
        tail -n 40 "$log" | sed 's/^/    /'
    fi
done
if [ "$failed" -ne 0 ]; then
    echo "fuzz: $failed of ${#targets[@]} targets failed; inputs in $build/crashes/"
    exit 1
fi
