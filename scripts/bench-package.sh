#!/usr/bin/env bash
# The size of the game as it would be shipped, told three ways:
# - the zipped package: the stripped binary with its art and data, zipped;
# - .deb-style: the installed tree (cmake --install, stripped) packed by dpkg-deb as Debian
#   packs a package, the fonts and every library left to Debian's own packages, which it names
#   as its dependencies;
# - self-contained: the zipped package with every library the game loads (ldd) that a minimal
#   Debian lacks. A minimal Debian is debootstrap's minbase: every package of priority
#   "required", and apt, with all they depend on, as this machine has them installed.
#
# Usage: scripts/bench-package.sh [BUILD_DIR] (default build/bench, built with make bench)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/bench}"
[ -x "$build/whirlwood" ] || { echo "bench-package: $build/whirlwood is missing; run make bench first" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
kb() { echo "$(( ($1 + 1023) / 1024 )) KiB"; }
mib() { awk -v b="$1" 'BEGIN {printf "%.2f MiB", b / 1048576}'; }

mkdir -p "$work/whirlwood/assets"
strip -o "$work/whirlwood/whirlwood" "$build/whirlwood"
cp -r assets/art assets/data "$work/whirlwood/assets/"
(cd "$work" && zip -qr -9 whirlwood.zip whirlwood)
echo "binary: $(kb "$(stat -c %s "$build/whirlwood")"), stripped $(kb "$(stat -c %s "$work/whirlwood/whirlwood")")"
echo "assets: $(kb "$(du -sb assets/art assets/data | awk '{s += $1} END {print s}')") in $(find assets/art assets/data -type f | wc -l) files"
size=$(stat -c %s "$work/whirlwood.zip")
echo "zipped package: $(kb "$size") ($size bytes); goal under 1024 KiB"

# The Debian package owning each library the game loads, by its real path.
owner() { { dpkg -S "$1" 2>/dev/null || true; } | head -1 | cut -d: -f1; }
# SDL_mixer is not linked: the game loads it by its soname once its first frame is shown. It and
# what it brings count as the libraries the game links.
later=libSDL2_mixer-2.0.so.0
later_path=$(ldconfig -p | awk -v l="$later" '$1 == l {print $NF; exit}')
[ -n "$later_path" ] || { echo "bench-package: $later is not installed" >&2; exit 1; }
{ ldd "$build/whirlwood"; echo "	$later => $later_path (0)"; ldd "$later_path"; } |
    awk '/=> \// && !seen[$1]++ {print $1, $3}' | while read -r name path; do
    real=$(readlink -f "$path")
    package=$(owner "$real")
    [ -n "$package" ] || package=$(owner "$path")
    echo "$name $real ${package:-unknown}"
done >"$work/loaded"
{ readelf -d "$build/whirlwood" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; echo "$later"; } >"$work/needed"

# .deb-style: the tree `make install` makes, the fonts taken out (a dependency, as the
# libraries are), packed with dpkg-deb's default compression.
root="$work/deb"
DESTDIR="$root" cmake --install "$build" --prefix /usr --strip >/dev/null
rm -rf "$root/usr/share/whirlwood/fonts"
depends=$( { grep -Fxf "$work/needed" <(cut -d' ' -f1 "$work/loaded") | while read -r lib; do
    awk -v l="$lib" '$1 == l {print $3}' "$work/loaded"; done; echo fonts-dejavu-core; } | sort -u | paste -sd, | sed 's/,/, /g')
mkdir -p "$root/DEBIAN"
cat >"$root/DEBIAN/control" <<EOF
Package: whirlwood
Version: 0.1.0
Architecture: $(dpkg --print-architecture)
Maintainer: Whirlwood <whirlwood@localhost>
Depends: $depends
Description: one-thumb knife-throwing arcade game
EOF
dpkg-deb --root-owner-group --build "$root" "$work/whirlwood.deb" >/dev/null
deb=$(stat -c %s "$work/whirlwood.deb")
echo ".deb-style package: $(kb "$deb") ($deb bytes), installed $(kb "$(du -sb --exclude=DEBIAN "$root" | cut -f1)"); depends on: $depends"

# Self-contained: the libraries outside a minimal Debian.
dpkg-query -W -f='${Package}\t${Priority}\t${Pre-Depends}, ${Depends}\t${Provides}\t${db:Status-Abbrev}\n' |
    awk -F'\t' '
    $5 ~ /^ii/ {
        installed[$1] = 1; deps[$1] = $3
        n = split($4, p, /, */)
        for (i = 1; i <= n; i++) { sub(/ .*/, "", p[i]); if (p[i] != "") provider[p[i]] = $1 }
        if ($2 == "required" || $1 == "apt") queue[++tail] = $1
    }
    END {
        while (head < tail) {
            pkg = queue[++head]
            if (pkg in minimal) continue
            minimal[pkg] = 1
            n = split(deps[pkg], d, /, */)
            for (i = 1; i <= n; i++) {
                m = split(d[i], alt, / *\| */)
                for (j = 1; j <= m; j++) {
                    name = alt[j]; sub(/ .*/, "", name); sub(/:.*/, "", name)
                    if (name in installed) { queue[++tail] = name; break }
                    if (name in provider) { queue[++tail] = provider[name]; break }
                }
            }
        }
        for (pkg in minimal) print pkg
    }' | sort >"$work/minimal"
[ -s "$work/minimal" ] || { echo "bench-package: no package of priority required is installed here" >&2; exit 1; }
awk 'NR == FNR {minimal[$1] = 1; next} !($3 in minimal)' "$work/minimal" "$work/loaded" >"$work/extra"
sum() { awk '{print $2}' "$1" | xargs -r stat -c %s | awk '{s += $1} END {print s + 0}'; }
grep -Fwf "$work/needed" "$work/extra" >"$work/extra-needed" || true
echo "minimal Debian: $(wc -l <"$work/minimal") packages; the game loads $(wc -l <"$work/loaded") libraries, $(wc -l <"$work/extra") of them outside it ($(mib "$(sum "$work/extra")"))"
echo "  of those it links itself: $(wc -l <"$work/extra-needed") ($(mib "$(sum "$work/extra-needed")")): $(awk '{print $1}' "$work/extra-needed" | paste -sd' ')"
# Zipped with the libraries it links itself, then with every one a minimal Debian lacks (which
# alone starts there).
bundle() {
    mkdir -p "$work/whirlwood/lib"
    awk '{print $2, $1}' "$1" | while read -r real name; do cp "$real" "$work/whirlwood/lib/$name"; done
    strip --strip-unneeded "$work/whirlwood/lib/"* 2>/dev/null || true
    rm -f "$work/whirlwood.zip"
    (cd "$work" && zip -qr -9 whirlwood.zip whirlwood)
    local zipped
    zipped=$(stat -c %s "$work/whirlwood.zip")
    echo "$(kb "$zipped") ($zipped bytes), unzipped $(mib "$(du -sb "$work/whirlwood" | cut -f1)")"
}
echo "zipped package with the libraries it links itself: $(bundle "$work/extra-needed")"
echo "self-contained zipped package (every library outside a minimal Debian beside the game): $(bundle "$work/extra")"
