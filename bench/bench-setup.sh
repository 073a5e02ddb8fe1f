# Shared by the bench scripts that build a program of their own: sourced, from the repository root.

# Sets corpus to the sample corpus (VELLORA_CORPUS, default ../shared/corpus), or ends the script.
#   bench_find_corpus SCRIPT_NAME
bench_find_corpus() {
    corpus=${VELLORA_CORPUS:-$PWD/../shared/corpus}
    if [ ! -f "$corpus/pysample-pdflatex-4-pages.pdf" ]; then
        echo "$1: the sample corpus is not at $corpus (set VELLORA_CORPUS)" >&2
        exit 2
    fi
}

# Configures a Release build without the tests and with one bench switched on, and builds targets.
#   bench_release_build BUILD_DIR CMAKE_OPTION TARGET...
bench_release_build() {
    local build=$1 option=$2
    shift 2
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLORA_BUILD_TESTS=OFF "-D$option=ON"
    cmake --build "$build" --parallel "$(nproc)" --target "$@"
}
