#!/usr/bin/env bash
# What a phone downloads on its first visit to the page in FOLDER (default build/web): the
# program (.wasm), its JS and the packed assets (.data), each as it is and compressed as a server
# would send it, gzip at -9 and brotli at its best (-q 11). Goal: under 3 MiB gzip in all.
set -euo pipefail
folder=${1:-build/web}
for tool in gzip brotli; do
    command -v "$tool" >/dev/null || { echo "transfer-size.sh: $tool is missing (bash scripts/install-deps.sh --web)" >&2; exit 1; }
done
mib() { awk -v b="$1" 'BEGIN { printf "%.2f MiB", b / 1048576 }'; }
total=0 total_gz=0 total_br=0
printf '%-16s %12s %12s %12s\n' file bytes gzip-9 brotli-11
for name in whirlwood.wasm whirlwood.js whirlwood.data; do
    file=$folder/$name
    [[ -f $file ]] || { echo "transfer-size.sh: $file is missing (make web)" >&2; exit 1; }
    raw=$(stat -c %s "$file")
    gz=$(gzip -9 -c "$file" | wc -c)
    br=$(brotli -q 11 -c "$file" | wc -c)
    printf '%-16s %12d %12d %12d\n' "$name" "$raw" "$gz" "$br"
    total=$((total + raw)) total_gz=$((total_gz + gz)) total_br=$((total_br + br))
done
printf '%-16s %12d %12d %12d\n' total "$total" "$total_gz" "$total_br"
echo "transfer: $(mib "$total") as it is, $(mib "$total_gz") gzip -9, $(mib "$total_br") brotli -q 11; goal under 3 MiB gzip"
