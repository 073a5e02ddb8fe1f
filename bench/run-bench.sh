#!/usr/bin/env bash
# Benchmarks vellora-cli against the floor (cp, qpdf rewrite) and the peers (qpdf overlay, pdftk
# stamp, PyMuPDF) on documents made from the sample corpus, then writes bench/RESULTS.md.
#
#   bash bench/run-bench.sh            # from the repository root (or anywhere)
#
# Environment: VELLORA_CORPUS (default ../shared/corpus from the repository root),
# VELLORA_BENCH_BUILD_DIR (Release build folder, default build-release; built when missing),
# VELLORA_CLI (use this binary instead of building), VELLORA_CLI_SYSTEM_MALLOC (the same program
# without an allocator of its own, for the comparison of allocators; built beside VELLORA_CLI's
# default), BENCH_RUNS (timed runs per command, default 5). Arguments go to bench.py, e.g.
# --no-allocators for a shorter run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash bench/install-bench-deps.sh

corpus=${VELLORA_CORPUS:-$root/../shared/corpus}
if [ ! -f "$corpus/pysample-pdflatex-4-pages.pdf" ]; then
    echo "run-bench: the sample corpus is not at $corpus (set VELLORA_CORPUS)" >&2
    exit 2
fi

cli=${VELLORA_CLI:-}
twin=${VELLORA_CLI_SYSTEM_MALLOC:-}
if [ -z "$cli" ]; then
    build=${VELLORA_BENCH_BUILD_DIR:-build-release}
    if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt"; then
        echo "run-bench: $build is not a Release build; set VELLORA_BENCH_BUILD_DIR to another folder" >&2
        exit 2
    fi
    if [ ! -f "$build/CMakeCache.txt" ]; then
        bash scripts/install-deps.sh
        cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLORA_BUILD_TESTS=OFF
    fi
    # Brings an existing build up to date; a no-op when it is.
    cmake --build "$build" --parallel "$(nproc)" --target vellora-cli || echo "run-bench: vellora-cli did not build" >&2
    cli=$(find "$build" -name vellora-cli -type f -perm -u+x 2>/dev/null | head -n 1)
    if [ -z "$twin" ] && cmake --build "$build" --parallel "$(nproc)" --target vellora-cli-system-malloc >/dev/null 2>&1; then
        twin=$(find "$build" -name vellora-cli-system-malloc -type f -perm -u+x 2>/dev/null | head -n 1)
    fi
fi
[ -n "$cli" ] && cli=$(realpath "$cli")
[ -n "$twin" ] && twin=$(realpath "$twin")

export QT_QPA_PLATFORM=offscreen
# Debian's interpreter: python3-fitz installs into it, whatever python3 comes first on PATH.
exec /usr/bin/python3 -B bench/bench.py --corpus "$corpus" --cli "$cli" --cli-system-malloc "$twin" "$@"
