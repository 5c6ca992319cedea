#!/usr/bin/env bash
# The size of the game as it would be shipped: the stripped binary with its art and data,
# zipped, and the installed tree's pieces on their own.
#
# Usage: scripts/bench-package.sh [BUILD_DIR] (default build/bench, built with make bench)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/bench}"
[ -x "$build/whirlwood" ] || { echo "bench-package: $build/whirlwood is missing; run make bench first" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/whirlwood/assets"
strip -o "$work/whirlwood/whirlwood" "$build/whirlwood"
cp -r assets/art assets/data "$work/whirlwood/assets/"
(cd "$work" && zip -qr -9 whirlwood.zip whirlwood)

kb() { echo "$(( ($1 + 1023) / 1024 )) KiB"; }
echo "binary: $(kb "$(stat -c %s "$build/whirlwood")"), stripped $(kb "$(stat -c %s "$work/whirlwood/whirlwood")")"
echo "assets: $(kb "$(du -sb assets/art assets/data | awk '{s += $1} END {print s}')") in $(find assets/art assets/data -type f | wc -l) files"
size=$(stat -c %s "$work/whirlwood.zip")
echo "zipped package: $(kb "$size") ($size bytes); goal under 1024 KiB"
