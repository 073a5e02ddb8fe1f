#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job on the bundled samples.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
build=${VELLORA_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLORA_BUILD_TESTS=OFF
cmake --build "$build" --parallel "$(nproc)" --target vellora-cli

export QT_QPA_PLATFORM=offscreen
"$build/vellora-cli" list examples/sample-watermarks.wlis
