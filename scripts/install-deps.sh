#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt that are not installed yet.
#
# Only missing packages are asked for, and the package index is refreshed only
# when something is missing, so the usual run (everything present) is silent
# and takes well under a second. The Makefile runs this before every build.
#
# Usage: scripts/install-deps.sh [--bench | --dev | --web] [--check]
#   (none)    the game's group: what building and running the game needs
#   --bench   the game's and the benchmarks' groups
#   --dev     the game's, the benchmarks' and the tests' groups: clang, formatting, sanitizers
#   --web     the game's and the browser build's groups (emscripten)
#   --check   only report missing packages; exit 1 if any are missing.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
list="$here/packages.txt"
check_only=0
groups=(game)

for arg in "$@"; do
    case "$arg" in
        --bench) groups=(game bench) ;;
        --dev) groups=(game bench dev) ;;
        --web) groups=(game web) ;;
        --check) check_only=1 ;;
        -h | --help)
            sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
            exit 0
            ;;
        *)
            echo "install-deps: unknown option '$arg' (try --help)" >&2
            exit 2
            ;;
    esac
done

if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "install-deps: no dpkg here; install the packages in scripts/packages.txt by hand" >&2
    exit 1
fi

# "installed" only: a package that was removed but kept its config files
# reports "config-files" and must be installed again.
is_installed() {
    [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = installed ]
}

# The packages of the chosen groups, one per line. A package before the first group, or in a
# group this script does not know, is a mistake in the list: it would never be installed.
wanted_packages() {
    local line group="" g chosen
    # Strip comments and blanks; one package or one "[group]" per line.
    while read -r line; do
        if [[ "$line" =~ ^\[(.*)\]$ ]]; then
            group="${BASH_REMATCH[1]}"
            case "$group" in
                game | bench | dev | web) ;;
                *)
                    echo "install-deps: unknown group [$group] in $list" >&2
                    return 1
                    ;;
            esac
            continue
        fi
        if [ -z "$group" ]; then
            echo "install-deps: '$line' comes before any group in $list" >&2
            return 1
        fi
        chosen=0
        for g in "${groups[@]}"; do
            [ "$g" = "$group" ] && chosen=1
        done
        if [ "$chosen" -eq 1 ]; then echo "$line"; fi
    done < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$list")
}

missing_packages() {
    local pkg wanted
    wanted="$(wanted_packages)" || return 1
    while read -r pkg; do
        [ -n "$pkg" ] || continue
        is_installed "$pkg" || echo "$pkg"
    done <<<"$wanted"
}

missing_list="$(missing_packages)" || exit 1
mapfile -t missing < <(printf '%s' "$missing_list" | sed '/^$/d')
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
