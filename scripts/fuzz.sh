#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (in build-fuzz, apart from the tests' build)
# and runs each on its committed seeds, with AddressSanitizer and UndefinedBehaviorSanitizer.
# A crash, a leak, a hang or a sanitizer report fails the script and keeps the input that caused
# it under build-fuzz/findings/.
#
#   FUZZ_SECONDS   how long each target runs (default 30)
#   FUZZ_TARGETS   which targets (default: all, e.g. "page_list_fuzz pdf_stamp_fuzz")
#   FUZZ_CORPUS    a folder kept between runs for what the fuzzer finds (default: a new one)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${VELLORA_FUZZ_BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-30}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DVELLORA_FUZZ=ON -DVELLORA_BUILD_TESTS=OFF >/dev/null
targets=${FUZZ_TARGETS:-$(cd fuzz && ls *_fuzz.cpp | sed 's/\.cpp$//')}
# shellcheck disable=SC2086
cmake --build "$build" --parallel "$(nproc)" --target $targets

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
findings="$build/findings"
mkdir -p "$findings"

for target in $targets; do
    name=${target%_fuzz}
    seeds=(fuzz/seeds/"$name")
    # Inputs that once made a target fail are among its seeds for good.
    [ -d fuzz/regressions/"$name" ] && seeds+=(fuzz/regressions/"$name")
    # PDF input also starts from the sample documents and, where it is, the shared corpus of
    # real files (read from where they are, never copied into the project).
    if [ "$name" = pdf_stamp ]; then
        seeds+=(examples/documents)
        [ -d ../shared/corpus ] && seeds+=(../shared/corpus)
        [ -d ../shared/regressions ] && seeds+=(../shared/regressions)
    fi
    corpus=${FUZZ_CORPUS:+$FUZZ_CORPUS/$name}
    corpus=${corpus:-$(mktemp -d)}
    mkdir -p "$corpus"
    echo "== $target: ${seconds}s"
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 \
        -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/$name-" \
        "$corpus" "${seeds[@]}"
    [ -n "${FUZZ_CORPUS:-}" ] || rm -rf "$corpus"
done
echo "fuzzing: every target ran ${seconds}s without a finding"
