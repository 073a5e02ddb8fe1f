#!/usr/bin/env bash
# Takes the screenshots in docs/screenshots from the real windows on a private X server.
# VELLORA_BUILD_DIR names a build folder to use as it is (default: a Release one in build-release).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${VELLORA_BUILD_DIR:-build-release}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLORA_BUILD_TESTS=OFF
fi
cmake --build "$build" --parallel "$(nproc)" --target vellora-screenshots
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/vellora-screenshots" "$(pwd)" docs/screenshots
