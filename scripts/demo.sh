#!/usr/bin/env bash
# Installs what is missing, builds, and starts the desktop program with the sample documents in
# its document list and the sample watermark library, in a demo data folder of its own under
# out/ (the user's own library is never touched). On a machine without a display it says so and
# runs the headless demo instead: the bundled samples stamped with the sample library into
# out/demo/, with a picture of each result's first page beside it and the preview of the first
# sample.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
build=${VELLORA_BUILD_DIR:-build-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLORA_BUILD_TESTS=OFF

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    cmake --build "$build" --parallel "$(nproc)" --target vellora vellora_help_pdf
    # A fresh demo library each time: the sample list with the picture and the PDF it names.
    data=out/demo-data
    rm -rf "$data"
    mkdir -p "$data"
    cp examples/sample-watermarks.wlis "$data/RunVar.ini"
    cp examples/sample-logo.png examples/sample-stamp.pdf "$data/"
    echo "Starting Vellora with the demo data folder $(pwd)/$data"
    exec "$build/vellora" --data-folder "$data" examples/documents/*.pdf
fi

echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): running the headless demo."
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
