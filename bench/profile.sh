#!/usr/bin/env bash
# Profiles vellora-cli stamping one text watermark on the benchmark documents, with measures that do
# not move with the load of the machine:
#   callgrind (exact instruction counts) on the first 400 pages of each document, for vellora-cli and
#     for `qpdf IN OUT` on the same pages;
#   heaptrack (peak heap) on each whole document, for both;
#   perf record (sampling, call graphs) on each whole document, for where the time goes.
# Run bench/run-bench.sh once first: it makes the documents and lists under bench/work/.
#
#   bash bench/profile.sh [LIST]      # LIST: a list name of bench/work/lists, default text-standard
#
# Environment: VELLORA_CLI (default: the vellora-cli of VELLORA_BENCH_BUILD_DIR, default build-release;
# a build with -g gives function names and lines: -DCMAKE_CXX_FLAGS=-g leaves the code unchanged),
# VELLORA_CLI_SYSTEM_MALLOC (its twin without an allocator of its own, for heaptrack; built beside
# it by default), PROFILE_DOCS (default "big book").
set -euo pipefail
cd "$(dirname "$0")/.."

bash bench/install-bench-deps.sh
list=${1:-text-standard}
work=bench/work
wlis=$work/lists/$list.wlis
docs=${PROFILE_DOCS:-big book}
for doc in $docs; do
    if [ ! -f "$work/docs/$doc.pdf" ] || [ ! -f "$wlis" ]; then
        echo "profile: $work/docs/$doc.pdf or $wlis is missing; run bench/run-bench.sh first" >&2
        exit 2
    fi
done
build=${VELLORA_BENCH_BUILD_DIR:-build-release}
cli=${VELLORA_CLI:-$(find "$build" -name vellora-cli -type f -perm -u+x | head -n 1)}
[ -x "$cli" ] || { echo "profile: no vellora-cli (set VELLORA_CLI)" >&2; exit 2; }
# heaptrack sees what goes through the C library's malloc: a program that links an allocator of
# its own hides most of its heap from it, so the heap is measured on its system-malloc twin (the
# same code, the same allocations).
twin=${VELLORA_CLI_SYSTEM_MALLOC:-}
if [ -z "$twin" ] && cmake --build "$build" --target vellora-cli-system-malloc >/dev/null 2>&1; then
    twin=$(find "$build" -name vellora-cli-system-malloc -type f -perm -u+x | head -n 1)
fi
twin=${twin:-$cli}

prof=$work/profile
rm -rf "$prof"
mkdir -p "$prof"
export QT_QPA_PLATFORM=offscreen
# The user's own settings (backups, page scaling) must not change what is profiled.
export HOME=$PWD/$work/home
mkdir -p "$HOME"

instructions() {  # the total of a callgrind output file
    callgrind_annotate "$1" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1; exit }' || true
}

peak_heap() {  # the peak heap line of a heaptrack file
    heaptrack_print -f "$1" 2>/dev/null | awk -F': ' '/peak heap memory consumption/ { print $2; exit }' || true
}

for doc in $docs; do
    in=$work/docs/$doc.pdf
    out=$prof/$doc
    mkdir -p "$out"
    pages=$(qpdf --show-npages "$in")
    first=$((pages < 400 ? pages : 400))
    echo "== $doc.pdf, $pages pages, $list"

    # The first pages keep the document's kind: packed into object streams when it was.
    packing=disable
    [ "$(qpdf --show-xref "$in" | grep -c "compressed; stream")" -gt 0 ] && packing=generate
    qpdf --empty --pages "$in" "1-$first" -- --object-streams=$packing "$out/first.pdf"
    valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.vellora" -- \
        "$cli" run --watermarks "$wlis" --settings "$wlis" --no-backup --mode save-as --output "$out/cg/" \
        --jobs 1 "$out/first.pdf" >/dev/null 2>"$out/callgrind-vellora.log"
    valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.qpdf" -- \
        qpdf "$out/first.pdf" "$out/qpdf-first.pdf" 2>"$out/callgrind-qpdf.log" || true
    # (head ends the pipe early: that is not a failure)
    callgrind_annotate --inclusive=yes "$out/callgrind.vellora" 2>/dev/null | head -n 70 >"$out/callgrind-inclusive.txt" || true
    callgrind_annotate "$out/callgrind.vellora" 2>/dev/null | head -n 45 >"$out/callgrind-self.txt" || true
    echo "-- instructions on pages 1-$first: vellora-cli $(instructions "$out/callgrind.vellora"), qpdf rewrite $(instructions "$out/callgrind.qpdf")"

    heaptrack -o "$out/heaptrack.vellora" -- "$twin" run --watermarks "$wlis" --settings "$wlis" --no-backup \
        --mode save-as --output "$out/ht/" --jobs 1 "$in" >/dev/null 2>&1
    heaptrack -o "$out/heaptrack.qpdf" -- qpdf "$in" "$out/qpdf.pdf" >/dev/null 2>&1 || true
    echo "-- peak heap on the whole document: vellora-cli $(peak_heap "$out"/heaptrack.vellora.*)," \
        "qpdf rewrite $(peak_heap "$out"/heaptrack.qpdf.*); objects: $(qpdf --show-xref "$in" | wc -l)"

    perf record -F 999 --call-graph dwarf,16384 -o "$out/perf.data" -- \
        "$cli" run --watermarks "$wlis" --settings "$wlis" --no-backup --mode save-as --output "$out/perf/" \
        --jobs 1 "$in" >/dev/null 2>"$out/perf-record.log"
    perf report -i "$out/perf.data" --no-children --sort dso,sym --stdio --percent-limit 1 -g none 2>/dev/null \
        | grep -E '^ +[0-9]' >"$out/perf-self.txt" || true
    perf report -i "$out/perf.data" --no-children --sort dso --stdio -g none 2>/dev/null \
        | grep -E '^ +[0-9]' >"$out/perf-dso.txt" || true
    echo "-- time by library"
    head -n 10 "$out/perf-dso.txt" || true
    echo "-- self time by function (top 20)"
    head -n 20 "$out/perf-self.txt" || true
done
echo "== reports in $prof/"
