#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (in build-fuzz, apart from the tests' build)
# and runs them with AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   bash scripts/fuzz.sh             the deterministic check that scripts/test.sh runs: every
#                                    committed seed and every input kept under
#                                    fuzz/regressions/<target>/ is replayed, then each target runs
#                                    a fixed number of executions from a fixed seed, so the same
#                                    commit always gives the same result
#   bash scripts/fuzz.sh explore     a time-limited random search for developers at work
#                                    (FUZZ_SECONDS each, default 600; FUZZ_CORPUS keeps what it
#                                    finds between runs)
#
#   FUZZ_TARGETS   which targets (default: all, e.g. "page_list_fuzz pdf_stamp_fuzz")
#
# A crash, a leak, a hang or a sanitizer report fails the script and keeps the input that caused
# it under build-fuzz/findings/. Fix the fault, then copy the input into fuzz/regressions/<name>/
# (the target's name without "_fuzz") so every later check replays it.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-check}
case "$mode" in
check | explore) ;;
*)
    echo "usage: scripts/fuzz.sh [check|explore]" >&2
    exit 2
    ;;
esac

build=${VELLORA_FUZZ_BUILD_DIR:-build-fuzz}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DVELLORA_FUZZ=ON -DVELLORA_BUILD_TESTS=OFF >/dev/null
targets=${FUZZ_TARGETS:-$(cd fuzz && ls *_fuzz.cpp | sed 's/\.cpp$//')}
# shellcheck disable=SC2086
cmake --build "$build" --parallel "$(nproc)" --target $targets

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
# Qt's hashes are seeded at random per process, which would change the order code runs in.
[ "$mode" = check ] && export QT_HASH_SEED=0
findings="$build/findings"
mkdir -p "$findings"

# Executions of the fixed run, sized from CPU time to about 20 seconds each on a quiet 2-core
# machine; the seed is fixed so the same inputs are tried every time. The time cap only keeps a
# slow or busy machine within CI's time: it can cut a run short, never make it try other inputs.
fixed_runs() {
    case "$1" in
    pdf_stamp) echo 1800 ;;
    watermark_list) echo 2000 ;;
    library_file) echo 3000 ;;
    document_list) echo 20000 ;;
    page_list) echo 130000 ;;
    text_macros) echo 100000 ;;
    *) echo 250000 ;;
    esac
}
fixed_cap_seconds=120
fixed_seed=20261213

# The inputs a target starts from: its seeds, the inputs that once broke it, and for PDF input
# the sample documents and, where they are, the shared corpus and regressions (read from where
# they are, never copied into the project).
starting_inputs() {
    local name=$1
    local inputs=(fuzz/seeds/"$name")
    [ -d fuzz/regressions/"$name" ] && inputs+=(fuzz/regressions/"$name")
    if [ "$name" = pdf_stamp ]; then
        inputs+=(examples/documents)
        [ -d ../shared/corpus ] && inputs+=(../shared/corpus)
        [ -d ../shared/regressions ] && inputs+=(../shared/regressions)
    fi
    printf '%s\n' "${inputs[@]}"
}

common_flags=(-timeout=20 -rss_limit_mb=2560 -max_len=65536 -print_final_stats=1)

for target in $targets; do
    name=${target%_fuzz}
    mapfile -t inputs < <(starting_inputs "$name")
    corpus=${FUZZ_CORPUS:+$FUZZ_CORPUS/$name}
    corpus=${corpus:-$(mktemp -d)}
    mkdir -p "$corpus"
    if [ "$mode" = explore ]; then
        seconds=${FUZZ_SECONDS:-600}
        echo "== $target: exploring for ${seconds}s"
        "$build/fuzz/$target" -max_total_time="$seconds" "${common_flags[@]}" \
            -artifact_prefix="$findings/$name-" "$corpus" "${inputs[@]}"
    else
        # Every kept input alone first, so a regression names its file.
        files=()
        while IFS= read -r -d '' file; do files+=("$file"); done < <(
            find "${inputs[@]}" -maxdepth 1 -type f ! -name README.md -print0 | sort -z)
        echo "== $target: replaying ${#files[@]} kept inputs"
        "$build/fuzz/$target" -runs=1 "${common_flags[@]}" -artifact_prefix="$findings/$name-" \
            "${files[@]}" >"$findings/$name-replay.log" 2>&1 || {
            cat "$findings/$name-replay.log"
            exit 1
        }
        runs=$(fixed_runs "$name")
        echo "== $target: $runs executions from seed $fixed_seed"
        log="$findings/$name-fixed.log"
        "$build/fuzz/$target" -runs="$runs" -seed="$fixed_seed" -max_total_time="$fixed_cap_seconds" \
            "${common_flags[@]}" -artifact_prefix="$findings/$name-" "$corpus" "${inputs[@]}" \
            >"$log" 2>&1 || {
            cat "$log"
            exit 1
        }
        grep -E '^(Done|stat::(number_of_executed_units|new_units_added))' "$log"
    fi
    [ -n "${FUZZ_CORPUS:-}" ] || rm -rf "$corpus"
done
if [ "$mode" = explore ]; then
    echo "fuzzing: every target explored ${FUZZ_SECONDS:-600}s without a finding"
else
    echo "fuzzing: every kept input replayed and every fixed run ended without a finding"
fi
