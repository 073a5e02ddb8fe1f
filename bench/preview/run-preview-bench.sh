#!/usr/bin/env bash
# Measures the previews in a Release build: a watermark ticked on a document shown already, the
# first show of a document, and the editor preview of each kind, on a one-page document, the
# bench's 2,000-page document, a real book and a document of about 30 MB. Writes the section
# "Previews" of bench/RESULTS.md and leaves the other sections as they are.
#
#   bash bench/preview/run-preview-bench.sh
#
# Environment: VELLORA_CORPUS (default ../shared/corpus from the repository root),
# VELLORA_PREVIEW_BENCH_BUILD_DIR (default build-preview-bench).
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/install-deps.sh
bash bench/install-bench-deps.sh  # python3-fitz makes the large documents

source bench/bench-setup.sh
bench_find_corpus run-preview-bench
build=${VELLORA_PREVIEW_BENCH_BUILD_DIR:-build-preview-bench}
bench_release_build "$build" VELLORA_BUILD_PREVIEW_BENCH preview_bench

work=bench/work/preview
mkdir -p "$work"
# The main bench's 2,000-page document when it is there; the same recipe otherwise.
big=bench/work/docs/big.pdf
[ -f "$big" ] || big=$work/big.pdf
/usr/bin/python3 -B - "$corpus" "$big" "$work/large.pdf" <<'PY'
import os, sys
sys.path.insert(0, "bench")
import make_docs
corpus, big, large = sys.argv[1:]
if not os.path.exists(big):
    make_docs.make_big(corpus, big, 2000)
if not os.path.exists(large):
    make_docs.make_big(corpus, large, 3200)  # about 30 MB
PY

export QT_QPA_PLATFORM=offscreen
nice -n 0 "$build/bench/preview/preview_bench" --corpus "$corpus" \
    --document "one-page=$corpus/pysample-002-trivial-libre-office-writer.pdf" \
    --document "2000-pages=$big" \
    --document "book=$corpus/books/freeculture.pdf" \
    --document "30-MB=$work/large.pdf" \
    --benchmark_format=json --benchmark_out="$work/results.json" --benchmark_out_format=json \
    >/dev/null
/usr/bin/python3 -B bench/preview/report_preview.py "$work/results.json" bench/RESULTS.md
sed -n '/<!-- preview bench: begin -->/,/<!-- preview bench: end -->/p' bench/RESULTS.md
