#!/usr/bin/env bash
# The browser tests (make web-test, which builds the page and the desktop game first): Debian's
# chromium driven by playwright-core, pinned by tests/web/package-lock.json and installed into
# build/web-test (never into the tree), the tests run by Node's own test runner one file at a
# time, since each drives a software-rendered browser at a phone's density. Prints one line per
# failed test and "web-test: N passed, N failed, N skipped"; exits non-zero on any failure.
#
# Usage: scripts/web-test.sh [TEST FILE...]   (default: every tests/web/*.test.js)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# The machine's Node.js may come with its own npm (a build that provides npm and conflicts with
# Debian's package), so Debian's npm is installed only when there is no npm at all.
if ! command -v npm >/dev/null 2>&1; then
    as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "web-test: need root or sudo to install npm" >&2
            exit 1
        fi
        as_root=(sudo)
    fi
    echo "web-test: installing npm"
    apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=300)
    "${apt[@]}" update
    "${apt[@]}" install npm
fi

# The pinned packages, installed afresh whenever the lock file changes.
modules=build/web-test
mkdir -p "$modules"
if ! cmp -s tests/web/package-lock.json "$modules/package-lock.json" || [ ! -d "$modules/node_modules" ]; then
    cp tests/web/package.json tests/web/package-lock.json "$modules/"
    (cd "$modules" && npm ci --no-audit --no-fund --ignore-scripts)
fi

if [ "$#" -eq 0 ]; then
    set -- tests/web/*.test.js
fi
NODE_PATH="$PWD/$modules/node_modules" exec node --test --test-concurrency=1 \
    --test-reporter=spec --test-reporter-destination=stdout \
    --test-reporter=./tests/web/reporter.mjs --test-reporter-destination=stdout "$@"
