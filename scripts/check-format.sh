#!/usr/bin/env bash
# Fails, listing the files, when a C++ file of the tree differs from what clang-format makes of
# it with the project's .clang-format. `scripts/check-format.sh --fix` rewrites them instead.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
bad=()
for f in "${files[@]}"; do
    if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then bad+=("$f"); fi
done
if [ "${#bad[@]}" -ne 0 ]; then
    printf 'check-format: not formatted: %s\n' "${bad[@]}"
    echo "check-format: run scripts/check-format.sh --fix (or make format)"
    exit 1
fi
echo "check-format: ${#files[@]} files formatted"
