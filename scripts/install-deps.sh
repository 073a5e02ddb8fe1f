#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the samples need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
    cmake g++ ninja-build pkg-config
    qt6-base-dev qt6-pdf-dev qt6-svg-dev qt6-image-formats-plugins libgl-dev
    libqpdf-dev libfontconfig-dev libfreetype-dev libharfbuzz-dev libcups2-dev
    libgtest-dev libgmock-dev libbenchmark-dev libmimalloc-dev
    qpdf poppler-utils cups-daemon cups-client libnss3-tools mupdf-tools
    fonts-dejavu-core fonts-liberation2 fonts-urw-base35
    clang-format xvfb xauth desktop-file-utils dbus
    clang libclang-rt-14-dev
    slurm-wlm munge
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
