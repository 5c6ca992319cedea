#!/usr/bin/env bash
# Installs the Debian packages the build needs that are not installed yet.
#
# Only missing packages are asked for, and the package index is refreshed only
# when something is missing, so the usual run (everything present) is silent
# and takes well under a second. The Makefile runs this before every build.
#
# Usage: scripts/install-deps.sh [--check]
#   --check   only report missing packages; exit 1 if any are missing.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
list="$here/packages.txt"
check_only=0

case "${1-}" in
    "") ;;
    --check) check_only=1 ;;
    -h | --help)
        sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
    *)
        echo "install-deps: unknown option '$1' (try --help)" >&2
        exit 2
        ;;
esac

if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "install-deps: no dpkg here; install the packages in scripts/packages.txt by hand" >&2
    exit 1
fi

# "installed" only: a package that was removed but kept its config files
# reports "config-files" and must be installed again.
is_installed() {
    [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = installed ]
}

missing_packages() {
    local pkg
    # Strip comments and blanks; one package per line.
    sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$list" | while read -r pkg; do
        is_installed "$pkg" || echo "$pkg"
    done
}

mapfile -t missing < <(missing_packages)
[ "${#missing[@]}" -eq 0 ] && exit 0

if [ "$check_only" -eq 1 ]; then
    echo "install-deps: missing: ${missing[*]}"
    exit 1
fi

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1 && { [ -t 0 ] || sudo -n true 2>/dev/null; }; then
    # With a terminal sudo may ask for a password; without one it must not need one.
    as_root=(sudo)
else
    echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
    exit 1
fi

echo "install-deps: installing ${missing[*]}"
# env carries the variable through sudo, which drops most of the environment.
apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=300)
"${apt[@]}" update
"${apt[@]}" install "${missing[@]}"

mapfile -t still_missing < <(missing_packages)
if [ "${#still_missing[@]}" -ne 0 ]; then
    echo "install-deps: still missing after install: ${still_missing[*]}" >&2
    exit 1
fi
