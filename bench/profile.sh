#!/usr/bin/env bash
# Profiles vellora-cli stamping one text watermark on the benchmark documents:
#   perf record (sampling, call graphs from DWARF) on the full 2,000-page document, and
#   valgrind --tool=callgrind (exact instruction counts) on its first 200 pages.
# Run bench/run-bench.sh once first: it makes the documents and lists under bench/work/.
#
#   bash bench/profile.sh [LIST]      # LIST: a list name of bench/work/lists, default text-standard
#
# Environment: VELLORA_CLI (default: the vellora-cli of VELLORA_BENCH_BUILD_DIR, default build-release;
# a build with -g gives function names and lines: -DCMAKE_CXX_FLAGS=-g leaves the code unchanged).
set -euo pipefail
cd "$(dirname "$0")/.."

bash bench/install-bench-deps.sh
list=${1:-text-standard}
work=bench/work
big=$work/docs/big.pdf
wlis=$work/lists/$list.wlis
if [ ! -f "$big" ] || [ ! -f "$wlis" ]; then
    echo "profile: $big or $wlis is missing; run bench/run-bench.sh first" >&2
    exit 2
fi
cli=${VELLORA_CLI:-$(find "${VELLORA_BENCH_BUILD_DIR:-build-release}" -name vellora-cli -type f -perm -u+x | head -n 1)}
[ -x "$cli" ] || { echo "profile: no vellora-cli (set VELLORA_CLI)" >&2; exit 2; }

prof=$work/profile
rm -rf "$prof"
mkdir -p "$prof/out-perf" "$prof/out-callgrind"
export QT_QPA_PLATFORM=offscreen
# The user's own settings (backups, page scaling) must not change what is profiled.
export HOME=$PWD/$work/home
mkdir -p "$HOME"

echo "== perf record: $list on $(qpdf --show-npages "$big") pages"
perf record -F 999 --call-graph dwarf,16384 -o "$prof/perf.data" -- \
    "$cli" run --watermarks "$wlis" --no-backup --mode save-as --output "$prof/out-perf" --jobs 1 "$big" 2>"$prof/perf-record.log"
perf report -i "$prof/perf.data" --no-children --sort dso,sym --stdio --percent-limit 1 2>/dev/null \
    | grep -E '^ +[0-9]' >"$prof/perf-self.txt" || true
perf report -i "$prof/perf.data" --children --sort sym --stdio --percent-limit 3 -g none 2>/dev/null \
    | grep -E '^ +[0-9]' >"$prof/perf-children.txt" || true
echo "-- self time by function (top 25)"
head -n 25 "$prof/perf-self.txt"
echo "-- inclusive time by function (top 40)"
head -n 40 "$prof/perf-children.txt"

echo "== callgrind: $list on the first 200 pages"
qpdf --empty --pages "$big" 1-200 -- "$prof/first200.pdf"
valgrind --tool=callgrind --callgrind-out-file="$prof/callgrind.out" -- \
    "$cli" run --watermarks "$wlis" --no-backup --mode save-as --output "$prof/out-callgrind" --jobs 1 "$prof/first200.pdf" \
    2>"$prof/callgrind.log"
callgrind_annotate --inclusive=yes "$prof/callgrind.out" 2>/dev/null | head -n 60 >"$prof/callgrind-inclusive.txt"
callgrind_annotate "$prof/callgrind.out" 2>/dev/null | head -n 45 >"$prof/callgrind-self.txt"
echo "-- instructions, inclusive"
cat "$prof/callgrind-inclusive.txt"
echo "-- instructions, self"
cat "$prof/callgrind-self.txt"
echo "== reports in $prof/"
