#!/usr/bin/env bash
# Installs the Debian packages the benchmark needs: the peers it measures against, the timing and
# memory tools, the profilers, and the allocators the bench compares. Safe to run again: nothing
# is fetched when all are present.
set -euo pipefail

packages=(hyperfine time qpdf pdftk-java python3 python3-fitz poppler-utils linux-perf valgrind heaptrack
    libjemalloc2 libmimalloc2.0)

# One query for all; packages dpkg has never heard of are missing too.
installed=$(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "${packages[@]}" 2>/dev/null |
    awk '$1 == "installed" { print $2 }' || true)
missing=()
for p in "${packages[@]}"; do
    grep -qx "$p" <<<"$installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
