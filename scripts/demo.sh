#!/usr/bin/env bash
# Installs what is missing, builds the command-line program, and stamps the bundled sample
# documents with the sample watermark list (all five kinds) into out/demo/, with a picture of
# each result's first page beside it and the preview of the first sample.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
build=${VELLORA_BUILD_DIR:-build-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLORA_BUILD_TESTS=OFF
cmake --build "$build" --parallel "$(nproc)" --target vellora-cli

export QT_QPA_PLATFORM=offscreen
out=out/demo
rm -rf "$out"
mkdir -p "$out"
# The list file holds no "Setting" section, so the run uses the default settings (whatever the
# user's own settings say), without backups since the samples are only read.
"$build/vellora-cli" run \
    --watermarks examples/sample-watermarks.wlis \
    --settings examples/sample-watermarks.wlis --no-backup \
    --mode save-as --output "$out/" \
    examples/documents

# What the window's preview shows for the first sample, before anything is stamped.
"$build/vellora-cli" preview \
    --watermarks examples/sample-watermarks.wlis \
    --settings examples/sample-watermarks.wlis --dpi 60 \
    examples/documents/invoice.pdf "$out/invoice-preview.png"

for pdf in "$out"/*.pdf; do
    pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$pdf" "${pdf%.pdf}-page1"
done

echo
echo "Stamped documents and pictures of their first pages are in $(pwd)/$out:"
ls -1 "$out"
